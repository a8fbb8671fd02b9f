#pragma once
// Color: a linear RGBA colour, each channel 0..1. Scene data writes it as [r, g, b, a] (alpha
// optional, 1 when left out) or as "#RRGGBB" / "#RRGGBBAA".

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
