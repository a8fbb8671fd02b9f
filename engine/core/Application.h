#pragma once
// Application-wide settings the game reads and sets.

#include <string>

namespace engine {

class Application {
public:
    static const std::string& productName() { return s_productName; }
    // The frame rate the front end aims for; -1 means the platform default.
    static int targetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }
    // Asks the front end to end the program after this frame.
    static void Quit() { s_quitRequested = true; }
    static bool IsQuitRequested() { return s_quitRequested; }
    static void ResetForTests() {
        s_targetFrameRate = -1;
        s_quitRequested = false;
    }

private:
    static inline std::string s_productName = "Skillet Run";
    static inline int s_targetFrameRate = -1;
    static inline bool s_quitRequested = false;
};

}  // namespace engine
