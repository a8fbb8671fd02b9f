#pragma once
// The global random generator (xorshift128), seeded with InitState.

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // An integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A float in [min, maxInclusive].
    static float Range(float min, float maxInclusive);
    // A float in [0, 1].
    static float value();
    // A point inside (or on) the unit circle, uniformly distributed.
    static glm::vec2 insideUnitCircle();

private:
    static uint32_t Next();
    static inline uint32_t s_x = 123456789, s_y = 362436069, s_z = 521288629, s_w = 88675123;
};

}  // namespace engine
