#pragma once
// Vibrator: makes the device vibrate. The desktop implementation rumbles a connected game
// controller when there is one and otherwise does nothing; the headless stand-in records the
// durations. Main thread only.

#include <cstdint>

namespace engine {

class Vibrator {
public:
    virtual ~Vibrator() = default;
    // Vibrates for `milliseconds` (values of 0 or less do nothing).
    virtual void Vibrate(int64_t milliseconds) = 0;
};

}  // namespace engine
