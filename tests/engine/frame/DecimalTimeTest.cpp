// Times given as float decimals mean what they say: every way of waiting 0.3f s (routines,
// delayed calls, tweens, time limits) ends after exactly 18 frames of 1/60 s, not in the 19th
// because the float holds a hair more than 0.3.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Methods.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/TimeLimit.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace {

using namespace engine;

constexpr float kStep = 0.3f;

class Marker : public Behaviour {
public:
    // Keeps the frame in which a wait ended. The initial 0 remains if the wait never finishes,
    // which fails the comparison in the test.
    void Mark() { frame = Time::frameCount(); }
    uint64_t frame = 0;
};

Routine WaitSeconds(Marker* marker) {
    const Seconds wait(kStep);
    co_await wait;
    marker->Mark();
}

// Polls the limit once per frame, checking before each wait, so Mark runs in the first frame that
// finds the limit passed.
Routine WaitLimit(Marker* marker) {
    const UnscaledTimeLimit limit(kStep);
    const NextFrame next;
    while (!limit.Passed()) co_await next;
    marker->Mark();
}

TEST(DecimalSeconds, AFloatStandsForTheShortestDecimalThatReadsBackAsIt) {
    EXPECT_EQ(Time::DecimalSeconds(0.3f), 0.3);
    EXPECT_EQ(Time::DecimalSeconds(0.1f), 0.1);
    EXPECT_EQ(Time::DecimalSeconds(2.0f), 2.0);
    EXPECT_EQ(Time::DecimalSeconds(1.0e-7f), 1.0e-7);
    EXPECT_EQ(Time::ToTicks(0.3f), Time::kTicksPerSecond / 10 * 3);
    EXPECT_EQ(Time::ToTicks(0.3f), Time::ToTicks(0.3));
    EXPECT_EQ(Time::ToTicks(-0.3f), 0);
    // NaN needs a defined result of its own, since converting it to an integer type is undefined
    // in C++.
    EXPECT_EQ(Time::ToTicks(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Time::ToTicks(3), 3 * Time::kTicksPerSecond);
}

class DecimalTimeTest : public test::WorldTest {
protected:
    // Invoke finds Mark by its name, so the delayed call case depends on this registration; the
    // other cases call Mark directly.
    void SetUp() override { Methods::Register<Marker>("Mark", &Marker::Mark); }
};

TEST_F(DecimalTimeTest, EveryWaitOfAFloatDecimalEndsInTheFrameItSays) {
    const struct {
        const char* how;
        std::function<void(Marker&)> start;
    } cases[] = {
        {"routine", [](Marker& m) { m.StartRoutine(WaitSeconds(&m)); }},
        {"delayed call", [](Marker& m) { m.Invoke("Mark", kStep); }},
        {"tween", [](Marker& m) { Tweens::LocalMoveX(m.transform(), 1.0f, kStep).OnComplete([&m] { m.Mark(); }); }},
        {"unscaled time limit", [](Marker& m) { m.StartRoutine(WaitLimit(&m)); }},
    };
    Tick();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // A new object for each case keeps an earlier case's frame number from passing for this
        // one's.
        auto* marker = GameObject::Create(c.how)->AddComponent<Marker>();
        const uint64_t started = Time::frameCount();
        c.start(*marker);
        // 0.3 s at 60 frames a second is 18 frames. Running 20 lets a wait that ends one frame
        // late show up as started + 19 instead of as 0.
        Tick(20);
        EXPECT_EQ(marker->frame, started + 18);
    }
}

}  // namespace
