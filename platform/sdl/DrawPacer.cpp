/*
 * Keeps the next grid point between calls and moves it on only when a frame is drawn.
 */
#include "platform/sdl/DrawPacer.h"

namespace platform {

bool DrawPacer::Due(Clock::time_point now, int framesPerSecond) {
    if (framesPerSecond <= 0) return true;
    const auto period = std::chrono::nanoseconds(1'000'000'000 / framesPerSecond);
    // At 50 a second, a frame 5 ms early still draws.
    if (m_started && now < m_next - period / 4) return false;
    m_next = m_started && m_next + period > now ? m_next + period : now + period;
    m_started = true;
    return true;
}

}  // namespace platform
