/*
 * Draws numbers from the current world's generator state. Each draw goes through Next, which
 * changes that state, so the number and order of draws decide what later calls return. Seeding and
 * restoring replace the whole state, while GetState hands back a copy.
 */
#include "engine/core/Random.h"

#include "engine/core/World.h"

#include <cmath>
#include <stdexcept>

namespace engine {

RandomState& Random::Current() {
    World* world = World::Current();
    if (!world) throw std::logic_error("engine::Random needs a current engine::World");
    return world->m_random;
}

Random::State Random::GetState() {
    return Current();
}

Random::State Random::Seeded(uint32_t seed) {
    // Spread the seed over the four words (the same recurrence as the classic MT seeding).
    State s;
    s.x = seed;
    s.y = s.x * 1812433253u + 1u;
    s.z = s.y * 1812433253u + 1u;
    s.w = s.z * 1812433253u + 1u;
    if ((s.x | s.y | s.z | s.w) == 0) s.w = State{}.w;
    return s;
}

void Random::InitState(uint32_t seed) {
    Current() = Seeded(seed);
}

void Random::SetState(const State& state) {
    Current() = (state.x | state.y | state.z | state.w) == 0 ? State{} : state;
}

uint32_t Random::Next() {
    State& s = Current();
    const uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The span of two ints can exceed int, hence 64 bits. Range(-2, 3) has span 5, so a draw of 13
    // gives -2 + 3 = 1.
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
    // The square root keeps the density even: a draw of 0.25 gives radius 0.5, and that circle
    // holds a quarter of the area.
    const float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace engine
