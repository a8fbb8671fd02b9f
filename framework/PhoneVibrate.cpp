/*
 * Turns a vibration type into milliseconds and passes them to the engine's device call.
 */
#include "framework/PhoneVibrate.h"

#include "engine/ports/Device.h"

namespace TavikLib {

void PhoneVibrate::Vibrate(VibrateType type) {
    static constexpr int kDurations[] = {50, 100, 300};
    const int index = static_cast<int>(type);
    // Guards the table index, since a cast can yield 3.
    if (index < 0 || index > 2) return;
    Vibrate(kDurations[index]);
}

void PhoneVibrate::Vibrate(int id) {
    engine::Device::Vibrate(static_cast<int64_t>(id));
}

}  // namespace TavikLib
