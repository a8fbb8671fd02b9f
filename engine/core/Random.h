#pragma once
// The random generator (xorshift128), seeded with InitState. Each world has its own; Random
// draws from the current world's (a std::logic_error without one).

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

// The generator's whole state; a default one is the state every process starts with.
struct RandomState {
    uint32_t x = 123456789, y = 362436069, z = 521288629, w = 88675123;
    bool operator==(const RandomState&) const = default;
};

class Random {
public:
    using State = RandomState;

    static void InitState(uint32_t seed);
    // The state InitState(seed) sets, without touching the current one.
    static State Seeded(uint32_t seed);
    // The state, to continue a sequence later from the same point.
    static State GetState();
    // Continues from a state taken by GetState (or the starting one, State{}). An all-zero
    // state, on which the generator would stick, gives the starting one.
    static void SetState(const State& state);
    // An integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A float in [min, maxInclusive].
    static float Range(float min, float maxInclusive);
    // A float in [0, 1].
    static float value();
    // A point inside (or on) the unit circle, uniformly distributed.
    static glm::vec2 insideUnitCircle();

private:
    static State& Current();
    static uint32_t Next();
};

}  // namespace engine
