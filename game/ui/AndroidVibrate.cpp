/*
 * Passes the duration in milliseconds unchanged to the engine's device layer.
 */
#include "game/ui/AndroidVibrate.h"

#include "engine/core/Device.h"

namespace Game {

void AndroidVibrate::Vibrate(int64_t _milliseconds) {
    engine::Device::Vibrate(_milliseconds);
}

}  // namespace Game
