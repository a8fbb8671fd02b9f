// The bot's choice of lane: the nearest free cup, around fire zones, inside the lane.

#include "app/skillet/tools/AutoPlayer.h"

#include <gtest/gtest.h>

namespace {

using Hazard = skillet::AutoPlayer::Hazard;

TEST(AutoPlayerTest, SteersToTheNearestCupAroundFire) {
    struct Case {
        const char* name;
        float runner;
        std::vector<float> cups;
        std::vector<Hazard> fires;
        float expected;
    };
    // The fire rows show a gap of 0.8 kept from a zone's edge: around -0.5 to 0.5 the free spots
    // are -1.3 and 1.3, and the runner's side picks between them. Around 1.5 to 2.5 the right-hand
    // spot would be 3.3, outside the lane, so only 0.7 is left.
    const Case cases[] = {
        {"no cup: the middle", 1.0f, {}, {}, 0.0f},
        {"the nearest cup", 0.0f, {1.5f, -1.0f}, {}, 1.5f},
        {"a cup beyond the lane: its edge", 0.0f, {4.0f}, {}, 2.5f},
        {"fire on the cup: the nearer side", 0.5f, {0.0f}, {{-0.5f, 0.5f}}, 1.3f},
        {"fire on the cup, runner on the left", -0.5f, {0.0f}, {{-0.5f, 0.5f}}, -1.3f},
        {"fire at the right edge: pass left", 2.0f, {2.0f}, {{1.5f, 2.5f}}, 0.7f},
        {"fire beside the cup: no change", 0.0f, {-2.0f}, {{0.0f, 1.0f}}, -2.0f},
    };
    for (const Case& c : cases) {
        const float got = skillet::AutoPlayer::ChooseTarget(c.runner, c.cups.data(), int(c.cups.size()), c.fires.data(),
                                                            int(c.fires.size()), 2.5f);
        // Spots beside a fire are float sums such as 0.5 + 0.8, hence a tolerance.
        EXPECT_NEAR(got, c.expected, 1e-4f) << c.name;
    }
}

}  // namespace
