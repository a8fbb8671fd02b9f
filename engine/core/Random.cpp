#include "engine/core/Random.h"

#include <cmath>

namespace engine {

void Random::InitState(uint32_t seed) {
    // Spread the seed over the four words (the same recurrence as the classic MT seeding).
    s_x = seed;
    s_y = s_x * 1812433253u + 1u;
    s_z = s_y * 1812433253u + 1u;
    s_w = s_z * 1812433253u + 1u;
    if ((s_x | s_y | s_z | s_w) == 0) s_w = 88675123;
}

uint32_t Random::Next() {
    const uint32_t t = s_x ^ (s_x << 11);
    s_x = s_y;
    s_y = s_z;
    s_z = s_w;
    s_w = s_w ^ (s_w >> 19) ^ t ^ (t >> 8);
    return s_w;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
    return int(int64_t(min) + int64_t(Next() % span));
}

float Random::value() {
    return float(double(Next()) / double(UINT32_MAX));
}

float Random::Range(float min, float maxInclusive) {
    return min + (maxInclusive - min) * value();
}

glm::vec2 Random::insideUnitCircle() {
    const float angle = value() * 6.28318530718f;
    const float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace engine
