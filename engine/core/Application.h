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

// What one world's run asks of the front end, and who listens to the app's events.
struct AppState {
    using EventListener = std::function<void(AppEvent)>;
    int targetFrameRate = -1;
    bool quitRequested = false;
    int exitCode = 0;
    std::vector<std::pair<uint32_t, EventListener>> listeners;
    uint32_t lastListenerId = 0;
};

// Who the app is belongs to the process (set once in main, read by worker threads too); the
// rest is the current world's (without a world: the defaults, and changes are ignored).
class Application {
public:
    using EventListener = AppState::EventListener;
    // Set once by the app at start, before any worker runs.
    static void SetIdentity(AppIdentity identity) { s_identity = std::move(identity); }
    static const AppIdentity& identity() { return s_identity; }
    static const std::string& productName() { return s_identity.productName; }
    // The frame rate the front end aims for; -1 means the platform default.
    static int targetFrameRate() { return State().targetFrameRate; }
    static void SetTargetFrameRate(int fps);
    // Asks the front end to end the program after this frame, with that exit code.
    static void Quit(int exitCode = 0);
    static bool IsQuitRequested() { return State().quitRequested; }
    // The exit code asked for; a failure stays once asked for.
    static int exitCode() { return State().exitCode; }

    // Listeners of the app's events; an id for RemoveEventListener. Main thread.
    static uint32_t AddEventListener(EventListener listener);
    static void RemoveEventListener(uint32_t id);
    // Called by the front end: every listener runs at once, in the order they were added.
    static void Report(AppEvent event);

private:
    static const AppState& State();
    static AppState* Mutable();

    static inline AppIdentity s_identity;
};

}  // namespace engine
