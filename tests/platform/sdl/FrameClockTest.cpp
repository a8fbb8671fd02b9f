#include "platform/sdl/FrameClock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST(FrameClockTest, StepsAsManyAsRealTimeAsks) {
    platform::FrameClock clock(10ms, 4);
    struct Case {
        std::chrono::nanoseconds elapsed;
        int steps;
    };
    // A 60 Hz display against 10 ms steps, a frame early, a stall, then a step exactly due.
    const Case cases[] = {{5ms, 0}, {5ms, 1}, {16ms, 1}, {16ms, 2}, {2ms, 0}, {500ms, 4}, {8ms, 1}, {0ms, 0}};
    int frame = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(clock.Advance(c.elapsed), c.steps) << "frame " << frame;
        ++frame;
    }
    // A negative interval (a clock that went back) gives nothing.
    EXPECT_EQ(clock.Advance(-50ms), 0);
    clock.Reset();
    EXPECT_EQ(clock.UntilNextStep(), 10ms);
}

}  // namespace
