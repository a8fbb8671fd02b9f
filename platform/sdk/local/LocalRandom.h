#pragma once
// A small seeded generator of the stand-ins (xorshift32), apart from the game's own random
// generator, so the services' draws do not change the game's and a seed repeats on every
// platform.

#include <cstdint>

namespace platform {

class LocalRandom {
public:
    explicit LocalRandom(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed) { m_state = seed ? seed : 0x9E3779B9u; }
    uint32_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // A value in [0, 1).
    double Unit() { return double(Next() >> 8) / double(1u << 24); }

private:
    uint32_t m_state = 1;
};

}  // namespace platform
