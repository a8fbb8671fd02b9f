#pragma once
// AndroidVibrate: vibrates the device for a number of milliseconds through the platform's
// vibrator port (the Android vibrator service on a phone, a game controller's rumble on a
// desktop, a recorder in headless runs).

#include <cstdint>

namespace Game {

class AndroidVibrate {
public:
    AndroidVibrate() = delete;
    static void Vibrate(int64_t _milliseconds);
};

}  // namespace Game
