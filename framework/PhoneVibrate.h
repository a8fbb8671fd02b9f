#pragma once
// PhoneVibrate: vibrates the phone for a short (50 ms), middle (100 ms) or long (300 ms) time,
// or for a given number of milliseconds, through the platform's vibrator.

#include <cstdint>

namespace TavikLib {

class PhoneVibrate {
public:
    enum class VibrateType : int32_t { Short = 0, Middle = 1, Long = 2 };

    PhoneVibrate() = delete;

    // The type's duration; a value outside 0..2 does nothing.
    static void Vibrate(VibrateType type);
    // `id` milliseconds.
    static void Vibrate(int id);
};

}  // namespace TavikLib
