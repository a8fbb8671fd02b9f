/*
 * Feeds made-up frame times to a render scale and checks the scale it answers with. Frames above
 * the late mark or below the early mark build up runs; a full run moves the scale one step down or
 * up within its bounds and the count starts again, while a frame of another kind breaks the run.
 */
#include "platform/sdl/RenderScale.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

namespace {

using platform::RenderScale;

// Both marks are exclusive: frames of exactly 13ms and 9ms count as on time. Two late frames cost
// 0.1 while three early ones give back 0.05, so the scale falls faster than it rises.
RenderScale::Policy SmallPolicy() {
    RenderScale::Policy policy;
    policy.late = 13ms;
    policy.early = 9ms;
    policy.lateRun = 2;
    policy.earlyRun = 3;
    policy.dropStep = 0.1f;
    policy.riseStep = 0.05f;
    policy.minScale = 0.6f;
    policy.maxScale = 1.0f;
    return policy;
}

// Feeds `frames` and returns the scale after each.
std::vector<float> Feed(RenderScale& scale, const std::vector<std::chrono::milliseconds>& frames) {
    // The scale keeps its value and its run between calls, so a second Feed goes on where the
    // first ended.
    std::vector<float> scales;
    for (auto frame : frames) scales.push_back(scale.AddFrame(frame));
    return scales;
}

void ExpectScales(const std::vector<float>& actual, const std::vector<float>& expected) {
    // Returns from this helper on a mismatch, before the loop could index past the end of a
    // shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "frame " << i;
}

TEST(RenderScaleTest, StartsAtTheTopAndFollowsRunsOfLateAndEarlyFrames) {
    struct Case {
        const char* name;
        std::vector<std::chrono::milliseconds> frames;
        std::vector<float> scales;
    };
    const Case cases[] = {
        {"on time stays", {10ms, 12ms, 13ms, 9ms}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"early at the top stays", {5ms, 5ms, 5ms, 5ms}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"one late frame is not a run", {20ms, 10ms, 20ms, 10ms}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"a run of late frames drops a step each", {14ms, 14ms, 14ms, 14ms}, {1.0f, 0.9f, 0.9f, 0.8f}},
        {"then early frames raise it in smaller steps",
         {20ms, 20ms, 5ms, 5ms, 5ms, 5ms, 5ms, 5ms},
         {1.0f, 0.9f, 0.9f, 0.9f, 0.95f, 0.95f, 0.95f, 1.0f}},
        // An on-time frame ends a run of either kind: no swinging around one frame time.
        {"a frame between the marks ends a run",
         {20ms, 20ms, 5ms, 5ms, 11ms, 5ms, 5ms, 20ms, 11ms, 20ms},
         {1.0f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}},
        {"an early frame ends a late run", {20ms, 5ms, 20ms, 5ms}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"never below the floor",
         {30ms, 30ms, 30ms, 30ms, 30ms, 30ms, 30ms, 30ms, 30ms, 30ms, 30ms, 30ms},
         {1.0f, 0.9f, 0.9f, 0.8f, 0.8f, 0.7f, 0.7f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderScale scale(SmallPolicy());
        ExpectScales(Feed(scale, c.frames), c.scales);
    }
}

TEST(RenderScaleTest, RisesBackToTheTopAndNoFurther) {
    RenderScale scale(SmallPolicy());
    // Twenty late frames make ten runs, but four drops already reach 0.6 and the rest change
    // nothing.
    Feed(scale, std::vector<std::chrono::milliseconds>(20, 30ms));
    EXPECT_NEAR(scale.scale(), 0.6f, 1e-5f);
    // Eight steps of 0.05 from 0.6 at three early frames each, then it stays.
    const auto scales = Feed(scale, std::vector<std::chrono::milliseconds>(30, 4ms));
    // Index 22 is the 23rd early frame: seven full runs, 0.6 + 7 * 0.05 = 0.95. The 24th completes
    // the eighth.
    EXPECT_NEAR(scales[22], 0.95f, 1e-5f);
    EXPECT_NEAR(scales[23], 1.0f, 1e-5f);
    EXPECT_NEAR(scales.back(), 1.0f, 1e-5f);
    scale.Reset();
    EXPECT_EQ(scale.scale(), 1.0f);
}

TEST(RenderScaleTest, KeepsBoundsThatMakeNoSense) {
    RenderScale::Policy policy = SmallPolicy();
    policy.minScale = 1.5f;  // above the full scale
    policy.maxScale = 0.5f;  // below the floor
    policy.lateRun = 0;
    RenderScale scale(policy);
    EXPECT_EQ(scale.scale(), 1.0f);
    // 50ms is well past the late mark, yet the scale must hold at 1 under these bounds.
    EXPECT_EQ(scale.AddFrame(50ms), 1.0f);
}

}  // namespace
