#pragma once
// StateDump: the state of a run as JSON, written at exit with --dump-state FILE, so testers and
// scripts can check a run without reading the log. Fields that do not exist yet in a run (no
// player before a stage is built, no ad controller in a scene test) are null. Vectors are
// [x, y, z]; enumerations are their names as strings.
//
// StateWatcher follows what the dump reports over time (stages started, the frame of the goal
// and of the finish); the run loop calls AfterFrame once per tick.

#include "app/skillet/tools/PlayerFinder.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {
class LocalServices;
}

namespace skillet {

class StateWatcher {
public:
    // After tick `frame` (counted from 0) has run.
    void AfterFrame(uint64_t frame);

    std::optional<uint64_t> lastFrame() const { return m_lastFrame; }
    int stagesStarted() const { return m_stagesStarted; }
    // The frames the current stage's player reached the goal and finished (none yet: empty).
    std::optional<uint64_t> goalFrame() const { return m_goalFrame; }
    std::optional<uint64_t> finishFrame() const { return m_finishFrame; }

private:
    std::optional<uint64_t> m_lastFrame;
    std::optional<uint64_t> m_goalFrame;
    std::optional<uint64_t> m_finishFrame;
    uint32_t m_mainGameScene = 0;  // id of the MainGame scene last seen loaded
    PlayerFinder m_players;
    int m_stagesStarted = 0;
};

// What the last frame drew, as the renderer counts it; a count it does not keep stays empty
// and is left out of the dump's "render".
struct RenderCounts {
    std::optional<uint64_t> meshes;
    std::optional<uint64_t> meshDrawCalls;
    std::optional<uint64_t> particles;
    std::optional<uint64_t> particleDrawCalls;
    std::optional<uint64_t> uiItems;
    std::optional<uint64_t> uiDrawCalls;
};

// The dump of the current world as JSON text (indented by two, ending in a new line).
// `services` (the local stand-ins) may be null; "render" is null without `render`.
std::string StateDumpText(const StateWatcher& watcher, const platform::LocalServices* services,
                          const std::optional<RenderCounts>& render = std::nullopt);

// One service call as the dump lists it, as JSON text: {"frame", "call", "args"} with "args" an
// array of JSON values read from the recorded text ("<set>" credentials show as "***").
std::string DumpServiceCall(uint64_t frame, const std::string& service, const std::string& call,
                            const std::string& args);

// Writes the dump of the current world (one line in the log either way).
bool WriteStateDump(const std::filesystem::path& path, const StateWatcher& watcher,
                    const platform::LocalServices* services, const std::optional<RenderCounts>& render);

}  // namespace skillet
