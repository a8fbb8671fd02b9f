#pragma once
// Application-wide settings the game reads and sets. Who the app is comes from the app itself:
// the engine spells no name of its own.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct AppIdentity {
    std::string productName;     // for log lines and titles
    std::string dataFolderName;  // the writable data folder's name under $XDG_DATA_HOME
    std::string dataFolderEnv;   // an environment variable that names the writable folder outright
};

// What happens to the app as a whole, as the front end reports it.
enum class AppEvent : uint8_t {
    Background,  // no longer shown; the system may end it without a word
    Foreground,  // shown again
    Quit,        // about to end: last chance to keep what matters
};

class Application {
public:
    using EventListener = std::function<void(AppEvent)>;
    // Set once by the app at start, before any worker runs.
    static void SetIdentity(AppIdentity identity) { s_identity = std::move(identity); }
    static const AppIdentity& identity() { return s_identity; }
    static const std::string& productName() { return s_identity.productName; }
    // The frame rate the front end aims for; -1 means the platform default.
    static int targetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }
    // Asks the front end to end the program after this frame, with that exit code.
    static void Quit(int exitCode = 0) {
        s_quitRequested = true;
        if (exitCode != 0) s_exitCode = exitCode;
    }
    static bool IsQuitRequested() { return s_quitRequested; }
    // The exit code asked for; a failure stays once asked for.
    static int exitCode() { return s_exitCode; }

    // Listeners of the app's events; an id for RemoveEventListener. Main thread.
    static uint32_t AddEventListener(EventListener listener) {
        s_listeners.push_back({++s_lastListenerId, std::move(listener)});
        return s_lastListenerId;
    }
    static void RemoveEventListener(uint32_t id) {
        std::erase_if(s_listeners, [id](const auto& l) { return l.first == id; });
    }
    // Called by the front end: every listener runs at once, in the order they were added.
    static void Report(AppEvent event) {
        const auto listeners = s_listeners;  // a listener may add or remove listeners
        for (const auto& l : listeners) l.second(event);
    }
    static void ResetForTests() {
        s_targetFrameRate = -1;
        s_quitRequested = false;
        s_exitCode = 0;
    }

private:
    static inline AppIdentity s_identity;
    static inline int s_targetFrameRate = -1;
    static inline bool s_quitRequested = false;
    static inline int s_exitCode = 0;
    static inline std::vector<std::pair<uint32_t, EventListener>> s_listeners;
    static inline uint32_t s_lastListenerId = 0;
};

}  // namespace engine
