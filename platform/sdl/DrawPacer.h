#pragma once
// DrawPacer: which frames a frame-rate cap draws. Draws are due on a grid of the cap's period,
// not a period after the last draw, so a frame that ran a little late does not make the next
// one, on time, count as early and go undrawn; a frame up to a quarter period before its grid
// point is drawn. After a stall the grid starts again from the late frame.

#include <chrono>

namespace platform {

class DrawPacer {
public:
    using Clock = std::chrono::steady_clock;

    // Whether a frame at `now` is drawn under a cap of `framesPerSecond` (0 or less: every frame).
    bool Due(Clock::time_point now, int framesPerSecond);

private:
    Clock::time_point m_next{};
    bool m_started = false;
};

}  // namespace platform
