#include "platform/sdl/FrameClock.h"

#include <algorithm>

namespace platform {

int FrameClock::Advance(Duration elapsed) {
    if (elapsed.count() > 0) m_pending += elapsed;
    const auto due = m_pending / m_step;
    const int steps = int(std::min<decltype(due)>(due, m_maxSteps));
    m_pending -= m_step * steps;
    // Time beyond the catch-up limit is dropped, keeping the fraction of a step.
    if (due > m_maxSteps) m_pending %= m_step;
    return steps;
}

}  // namespace platform
