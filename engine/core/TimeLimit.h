#pragma once
// UnscaledTimeLimit: a limit on unscaled game time counted in ticks from the frame it is made in,
// for a routine that checks something once a frame and gives up after a while. Ticks, not a sum
// of float frame times: a limit of 2 s has passed after exactly 120 frames of 1/60 s.

#include "engine/core/Time.h"

#include <cstdint>

namespace engine {

class UnscaledTimeLimit {
public:
    // `seconds` as Time::ToTicks takes them (a float stands for its decimal).
    template <typename S>
    explicit UnscaledTimeLimit(S seconds) : m_start(Time::unscaledTicks()), m_limit(Time::ToTicks(seconds)) {}

    bool Passed() const { return Time::unscaledTicks() - m_start >= m_limit; }

private:
    int64_t m_start;
    int64_t m_limit;
};

}  // namespace engine
