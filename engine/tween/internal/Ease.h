#pragma once
// Easing curves: map progress 0..1 to eased progress (0 at 0, 1 at 1).

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
};

// Eased progress for `t`, clamped to 0..1 first.
float EaseValue(Ease ease, float t);

}  // namespace engine
