#pragma once
// StateDump: the state of a run as JSON, written at exit with --dump-state FILE, so testers and
// scripts can check a run without reading the log. Fields that do not exist yet in a run (no
// player before a stage is built, no ad controller in a scene test) are null. Vectors are
// [x, y, z]; enumerations are their names as strings.
//
// StateWatcher follows what the dump reports over time (stages started, the frame of the goal
// and of the finish); the run loop calls AfterFrame once per tick.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>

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
    int m_stagesStarted = 0;
};

// The dump of the current world. `services` (the local stand-ins) may be null.
nlohmann::json BuildStateDump(const StateWatcher& watcher, const platform::LocalServices* services);

// One service call as the dump lists it: {"frame", "call", "args"} with "args" an array of
// JSON values read from the recorded text ("<set>" credentials show as "***").
nlohmann::json DumpServiceCall(uint64_t frame, const std::string& service, const std::string& call,
                               const std::string& args);

// Writes the dump (one line in the log either way).
bool WriteStateDump(const std::filesystem::path& path, const nlohmann::json& dump);

}  // namespace skillet
