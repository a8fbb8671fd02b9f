// Time, random numbers, input and the log.
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

#include <glm/geometric.hpp>

#include <thread>

using namespace engine;

namespace {

class FrameServicesTest : public test::WorldTest {};

TEST_F(FrameServicesTest, TimeCountsFramesAndExactTicks) {
    // Thirty ticks of 1/60 s make exactly 0.5 s, compared in whole ticks so that no rounding error
    // can build up.
    Tick(30);
    EXPECT_EQ(Time::frameCount(), 30u);
    EXPECT_EQ(Time::ticks(), Time::ToTicks(0.5));
    EXPECT_DOUBLE_EQ(Time::time(), 0.5);
    // A zero scale stops scaled time at 0.5 s, while the unscaled delta keeps running.
    Time::SetTimeScale(0.0f);
    Tick();
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(Time::time(), 0.5);
}

TEST_F(FrameServicesTest, RandomRangesAndSeeding) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 1000));
    bool sawMin = false, sawMax = false;
    // With four possible values, 2000 draws make it practically certain that both 3 and 6 turn up.
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7) << "the integer maximum is exclusive";
        sawMin |= v == 3;
        sawMax |= v == 6;
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    // An empty range returns its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(42);
    for (int v : first) EXPECT_EQ(Random::Range(0, 1000), v) << "same seed, same sequence";
}

TEST_F(FrameServicesTest, RandomStateTakenAndSetContinuesTheSequence) {
    Random::InitState(7);
    // One draw moves the state away from the seed, so restoring it has to resume mid-sequence and
    // not merely seed again.
    Random::Range(0, 100);
    const Random::State taken = Random::GetState();
    std::vector<int> after;
    for (int i = 0; i < 10; ++i) after.push_back(Random::Range(0, 1000));
    Random::SetState(taken);
    for (int v : after) EXPECT_EQ(Random::Range(0, 1000), v) << "the same point, the same sequence";

    // The starting state is the one a process begins with; an all-zero state would stick at zero.
    Random::SetState({});
    const int fresh = Random::Range(0, 1 << 30);
    Random::SetState({0, 0, 0, 0});
    // Compared before the next draw, because drawing would change the state.
    EXPECT_EQ(Random::GetState(), Random::State{});
    EXPECT_EQ(Random::Range(0, 1 << 30), fresh);
}

TEST_F(FrameServicesTest, TouchHoldsThePrimaryButtonAndMovesThePointer) {
    // Input is queued here and becomes visible only after the next Tick.
    tw.input.Press(0, {100, 200});
    Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 200));
    tw.input.Move(0, {110, 200});
    Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // A released touch stays listed for one frame as Ended, with the button already up, and is
    // gone the frame after.
    tw.input.Release(0);
    Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::GetMouseButton(0));
    Tick();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(0, 0)) << "out of range gives a default touch";
}

TEST_F(FrameServicesTest, LogFormatsPositionalPlaceholders) {
    Log::Info("[SceneManager] {0} シーンへ切り替えます", "Preload");
    // Placeholders pick arguments by index, so {1} gives "two" and {0} gives 1.
    Log::Warn("{1} then {0}", 1, "two");
    // A brace that is never closed is kept as text, and the argument no placeholder uses is
    // ignored.
    Log::Error("broken {", 1);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"[SceneManager] Preload シーンへ切り替えます", "two then 1", "broken {"}));
    // Filtering by level is exact: the error line is not included among the warnings.
    EXPECT_EQ(log.Sink().Lines(LogLevel::Warning), (std::vector<std::string>{"two then 1"}));
}

TEST_F(FrameServicesTest, PostedWorkRunsOnTheMainThreadNextFrame) {
    std::thread::id ranOn;
    std::thread worker([&] { world.Post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first means the work is already posted and ranOn can be read without a race. It
    // still holds the id that belongs to no thread, which shows that Post did not run the work on
    // the worker.
    worker.join();
    EXPECT_EQ(ranOn, std::thread::id());
    Tick();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
