/*
 * Hands the duration on unchanged to the engine's device port.
 */
#include "game/ui/AndroidVibrate.h"

#include "engine/ports/Device.h"

namespace Game {

void AndroidVibrate::Vibrate(int64_t _milliseconds) {
    engine::Device::Vibrate(_milliseconds);
}

}  // namespace Game
