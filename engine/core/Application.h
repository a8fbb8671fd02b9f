#pragma once
// Application-wide settings the game reads and sets. Who the app is comes from the app itself:
// the engine spells no name of its own.

#include <string>
#include <utility>

namespace engine {

struct AppIdentity {
    std::string productName;     // for log lines and titles
    std::string dataFolderName;  // the writable data folder's name under $XDG_DATA_HOME
    std::string dataFolderEnv;   // an environment variable that names the writable folder outright
};

class Application {
public:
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
};

}  // namespace engine
