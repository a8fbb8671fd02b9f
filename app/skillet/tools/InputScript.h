#pragma once
// InputScript: scripted input for testers, read from a JSON file
//
//   {"events": [{"frame": 120, "down": [360, 300]}, {"frame": 130, "move": [420, 300]},
//               {"frame": 140, "up": true}, {"frame": 200, "tap": "PrivacyPolicyWindow/OKButton"}]}
//
// Every event has "frame" (the World::Tick it applies to, counted from 0) and one action:
// "down" / "move" [x, y] or "up": true for finger 0, in pixels of the 720 x 1280 reference
// screen with the origin at the bottom left, or "tap": a name or path of a UI object. A tap
// puts finger 0 down at the centre of the one active UI object that matches on its frame and
// lifts it on the next; no match or several give one error line and no tap. An event that is
// malformed or has an unknown key gets one error line naming it and is left out; a whole file
// that is refused gets one line with the reason (empty, not valid JSON, nested too deep, ...).

#include "engine/core/ScriptedInput.h"
#include "engine/ports/InputSource.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class FileSystem;
class GameObject;
}  // namespace engine

namespace skillet {

struct InputEvent {
    enum class Kind { Down, Move, Up, Tap };
    uint64_t frame = 0;
    Kind kind = Kind::Down;
    glm::vec2 position{0.0f};  // down, move
    std::string target;        // tap
};

// Reads the events of `text`; `label` names the file in error lines. Events come back in frame
// order (events of one frame in the order of the file).
std::vector<InputEvent> ParseInputScript(std::string_view text, std::string_view label);
// Input scripts larger than this are refused unread.
constexpr size_t kMaxInputScriptBytes = size_t(16) << 20;
// Reads a file through `files` (one error line, with the reason, when it cannot be read).
std::vector<InputEvent> LoadInputScript(engine::FileSystem& files, const std::filesystem::path& path);
// The file text of `events`, one event a line, readable by ParseInputScript.
std::string FormatInputScript(const std::vector<InputEvent>& events);

// Where the centre of the active UI object `target` (a name or a path of names) is on the
// reference screen; none, with one error line naming the frame and the target, when no active
// UI object or more than one matches.
std::optional<glm::vec2> FindTapPoint(std::string_view target, uint64_t frame);
// The active UI objects `target` (a name or a path of names) matches, quietly; the centre of
// one on the reference screen.
std::vector<engine::GameObject*> FindActiveUiObjects(std::string_view target);
glm::vec2 UiObjectCentre(const engine::GameObject& object);

// Plays events frame by frame: the input source of a scripted run.
class InputScriptPlayer final : public engine::InputSource {
public:
    explicit InputScriptPlayer(std::vector<InputEvent> events) : m_events(std::move(events)) {}

    engine::InputState Poll() override;
    uint64_t frame() const { return m_frame; }

private:
    std::vector<InputEvent> m_events;
    size_t m_next = 0;
    uint64_t m_frame = 0;
    bool m_tapHeld = false;
    engine::ScriptedInput m_input;
};

}  // namespace skillet
