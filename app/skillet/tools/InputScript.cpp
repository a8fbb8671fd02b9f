/*
 * Turns JSON text into a list of touch events in frame order, writes such a list back as text, and
 * plays it as a game's input source. Loading reads the file and hands its bytes to the parser,
 * which checks the events one by one, so a bad event costs only itself. The player then takes one
 * step per Poll and feeds the events due on that frame to a ScriptedInput. A tap keeps only a name
 * until its frame comes; the scenes are searched for the object at that moment.
 */
#include "app/skillet/tools/InputScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"
#include "engine/data/JsonText.h"
#include "engine/ports/FileSystem.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace skillet {
namespace {

// UI rectangles are worked out against this size, so tap points share the units of the "down" and
// "move" positions in a script.
constexpr glm::vec2 kReferenceScreen{720.0f, 1280.0f};

using Json = nlohmann::json;

// Takes exactly two numbers; anything else, such as [1] or [1, "2"], gives no point.
std::optional<glm::vec2> ReadPoint(const Json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return std::nullopt;
    const glm::vec2 p{value[0].get<float>(), value[1].get<float>()};
    // Tested after the narrowing to float, since a number such as 1e300 is fine as a double but
    // beyond a float's range.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    return p;
}

// The reason `value` is not an event, or "" when `out` holds it.
std::string ReadEvent(const Json& value, InputEvent& out) {
    if (!value.is_object()) return "not an object";
    if (!value.contains("frame")) return "no \"frame\"";
    const Json& frame = value["frame"];
    // The parser stores 12 as unsigned and -3 as signed, so the second test is what turns
    // negatives away. 12.0 is stored as a float and is refused too.
    if (!frame.is_number_unsigned() && !(frame.is_number_integer() && frame.get<int64_t>() >= 0))
        return "\"frame\" is not a whole number from 0";
    out.frame = frame.get<uint64_t>();
    int actions = 0;
    // `out` is filled while the keys are still being checked, so it may be half written when a
    // reason comes back. The caller must use it only on an empty reason.
    for (const auto& [key, field] : value.items()) {
        if (key == "frame") continue;
        ++actions;
        if (key == "down" || key == "move") {
            const auto point = ReadPoint(field);
            if (!point) return "\"" + key + "\" is not [x, y]";
            out.kind = key == "down" ? InputEvent::Kind::Down : InputEvent::Kind::Move;
            out.position = *point;
        } else if (key == "up") {
            // The comparison is by JSON type as well as value: false, 1 and "true" are all
            // refused.
            if (field != true) return "\"up\" is not true";
            out.kind = InputEvent::Kind::Up;
        } else if (key == "tap") {
            if (!field.is_string() || field.get<std::string>().empty()) return "\"tap\" is not a name";
            out.kind = InputEvent::Kind::Tap;
            out.target = field.get<std::string>();
        } else {
            return "unknown key \"" + key + "\"";
        }
    }
    if (actions == 0) return "no action (down, move, up or tap)";
    // With two actions the later key would have overwritten the kind of the earlier one, so the
    // event is refused as a whole.
    if (actions > 1) return "more than one action";
    return "";
}

// The object's path from its root, "Root/Child/Leaf".
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// A target without a slash must equal the object's own name. One with a slash may be the full path
// or its tail, cut at a whole name: "Window/OK" matches "Root/Window/OK", where the character
// before the tail is '/', but not "BigWindow/OK", where it is 'g'.
bool Matches(const engine::GameObject& object, std::string_view target) {
    if (target.find('/') == std::string_view::npos) return object.name() == target;
    const std::string path = PathOf(object);
    if (path == target) return true;
    return path.size() > target.size() && path.ends_with(target) && path[path.size() - target.size() - 1] == '/';
}

// Walks the tree parent first and adds to `found` without clearing it, so one list can gather
// several roots. An inactive object ends the walk of its branch, as nothing below it can be
// active.
void Collect(engine::GameObject& object, std::string_view target, std::vector<engine::GameObject*>& found) {
    if (!object.activeInHierarchy()) return;
    if (object.GetComponent<engine::RectTransform>() && Matches(object, target)) found.push_back(&object);
    for (size_t i = 0; i < object.childCount(); ++i) Collect(*object.GetChild(i), target, found);
}

}  // namespace

std::vector<InputEvent> ParseInputScript(std::string_view text, std::string_view label) {
    Json root;
    if (const std::string why = engine::ParseJsonFile(text, root, "InputScript", label); !why.empty()) {
        engine::Log::Error("[InputScript] input file refused: {0}: {1}", std::string(label), why);
        return {};
    }
    if (!root.is_object() || !root.contains("events") || !root["events"].is_array()) {
        engine::Log::Error("[InputScript] input file has no \"events\" array: {0}", std::string(label));
        return {};
    }
    // An unknown key at the top level is only reported, while one inside an event drops that
    // event.
    for (const auto& [key, value] : root.items())
        if (key != "events")
            engine::Log::Error("[InputScript] unknown key \"{0}\" ignored: {1}", key, std::string(label));
    std::vector<InputEvent> events;
    // Counts the refused events too, so the number in an error line is the event's place in the
    // file's array, from 0.
    size_t index = 0;
    for (const Json& value : root["events"]) {
        InputEvent event;
        const std::string reason = ReadEvent(value, event);
        if (reason.empty())
            events.push_back(std::move(event));
        else
            engine::Log::Error("[InputScript] event {0} left out, {1}: {2}", index, reason, std::string(label));
        ++index;
    }
    // The player stops at the first event later than its frame, so it needs this order. The sort
    // must be stable: a "down" and an "up" of the same frame would otherwise be free to swap.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return events;
}

std::vector<InputEvent> LoadInputScript(engine::FileSystem& files, const std::filesystem::path& path) {
    // Never blocks and never reads without end: a pipe or a device is refused, as a file over
    // the limit is, before anything is read.
    const engine::FileResult read = files.ReadFile(path, kMaxInputScriptBytes);
    if (!read) {
        engine::Log::Error("[InputScript] cannot read input file: {0} ({1})", path.string(), read.error);
        return {};
    }
    // The view points into `read`, which outlives the call; the events returned hold their own
    // strings.
    return ParseInputScript(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()),
                            path.string());
}

std::string FormatInputScript(const std::vector<InputEvent>& events) {
    std::string out = "{\"events\": [";
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        Json line{{"frame", e.frame}};
        switch (e.kind) {
            case InputEvent::Kind::Down:
                // The braced pair of floats becomes a JSON array, the [x, y] form that ReadPoint
                // accepts.
                line["down"] = {e.position.x, e.position.y};
                break;
            case InputEvent::Kind::Move:
                line["move"] = {e.position.x, e.position.y};
                break;
            case InputEvent::Kind::Up:
                line["up"] = true;
                break;
            case InputEvent::Kind::Tap:
                line["tap"] = e.target;
                break;
        }
        out += (i ? ",\n  " : "\n  ") + line.dump();
    }
    // An empty list closes on the same line, as {"events": []}.
    out += events.empty() ? "]}\n" : "\n]}\n";
    return out;
}

std::vector<engine::GameObject*> FindActiveUiObjects(std::string_view target) {
    std::vector<engine::GameObject*> found;
    for (const engine::Scene& scene : engine::Scenes::All())
        for (engine::GameObject* root : scene.RootObjects()) Collect(*root, target, found);
    return found;
}

glm::vec2 UiObjectCentre(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    // An object without a RectTransform gets the middle of the screen, (360, 640). Those from
    // FindActiveUiObjects have one, as Collect asks for it.
    return rect ? rect->WorldRect({{0.0f, 0.0f}, kReferenceScreen}).center() : kReferenceScreen * 0.5f;
}

std::optional<glm::vec2> FindTapPoint(std::string_view target, uint64_t frame) {
    const std::vector<engine::GameObject*> found = FindActiveUiObjects(target);
    if (found.size() != 1) {
        if (found.empty())
            engine::Log::Error("[InputScript] tap at frame {0}: no active UI object \"{1}\"", frame,
                               std::string(target));
        else
            engine::Log::Error("[InputScript] tap at frame {0}: {1} active UI objects match \"{2}\"", frame,
                               found.size(), std::string(target));
        return std::nullopt;
    }
    return UiObjectCentre(*found[0]);
}

// One call is one frame: lift the last tap, apply the events due, count the frame, then hand out
// the input state. After the call, frame() names the frame to be played next.
engine::InputState InputScriptPlayer::Poll() {
    // Comes before the new events, so a tap on frame 200 is lifted at the start of 201 and another
    // tap on 201 can press again.
    if (m_tapHeld) {
        m_input.Release(0);
        m_tapHeld = false;
    }
    for (; m_next < m_events.size() && m_events[m_next].frame <= m_frame; ++m_next) {
        const InputEvent& e = m_events[m_next];
        // Happens only with a list out of frame order: given frames 5 and 3, the second is reached
        // on frame 5 and skipped.
        if (e.frame < m_frame) continue;  // a frame already gone
        switch (e.kind) {
            case InputEvent::Kind::Down:
                m_input.Press(0, e.position);
                break;
            case InputEvent::Kind::Move:
                m_input.Move(0, e.position);
                break;
            case InputEvent::Kind::Up:
                m_input.Release(0);
                break;
            case InputEvent::Kind::Tap:
                // Without a point nothing is pressed and m_tapHeld stays false, so the next call
                // has nothing to lift.
                if (const auto point = FindTapPoint(e.target, e.frame)) {
                    m_input.Press(0, *point);
                    m_tapHeld = true;
                }
                break;
        }
    }
    ++m_frame;
    return m_input.Poll();
}

}  // namespace skillet
