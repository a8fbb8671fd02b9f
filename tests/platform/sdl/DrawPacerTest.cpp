#include "platform/sdl/DrawPacer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

namespace {

// Frames at `times` (microseconds from the start) under a cap; whether each is drawn.
std::vector<bool> Drawn(int fps, const std::vector<long long>& times) {
    platform::DrawPacer pacer;
    const auto start = platform::DrawPacer::Clock::time_point{} + 1h;
    std::vector<bool> drawn;
    for (long long t : times) drawn.push_back(pacer.Due(start + std::chrono::microseconds(t), fps));
    return drawn;
}

TEST(DrawPacerTest, DrawsOnTheGridOfTheCap) {
    struct Case {
        const char* name;
        int fps;
        std::vector<long long> times;
        std::vector<bool> drawn;
    };
    const Case cases[] = {
        {"no cap draws all", 0, {0, 100, 200}, {true, true, true}},
        // 60 Hz steps under a 60 fps cap: a late frame (18.6 ms) does not make the next, on time
        // (33.4 ms), count as early.
        {"steps at the cap all drawn", 60, {0, 18'600, 33'400, 50'000, 66'700}, {true, true, true, true, true}},
        {"60 Hz steps under a 30 fps cap: every other",
         30,
         {0, 16'667, 33'333, 50'000, 66'667},
         {true, false, true, false, true}},
        {"too early for the cap", 60, {0, 8'000, 13'000, 16'700}, {true, false, true, false}},
        // After a stall the grid starts from the late frame instead of drawing a burst.
        {"after a stall", 60, {0, 100'000, 104'000, 116'700}, {true, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Drawn(c.fps, c.times), c.drawn);
    }
}

}  // namespace
