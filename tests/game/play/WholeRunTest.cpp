// Whole stages from the shipped maps, built and played headless at 1/60 s with a scripted
// finger: which cups join, what their corn becomes, how the goal ends the run.

#include "engine/anim/Animator.h"
#include "game/play/CameraControl.h"
#include "game/play/Cap.h"
#include "game/play/GoalAnimation.h"
#include "game/play/Popcorn.h"
#include "support/StageRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

class WholeRunTest : public ::testing::Test {
protected:
    WholeRunTest() { engine::Log::SetConsoleEnabled(false); }
    ~WholeRunTest() override { engine::Log::SetConsoleEnabled(true); }

    // Builds the map and puts a finger down at screen x 360.
    std::unique_ptr<test::StageRun> Start(int mapId) {
        auto run = std::make_unique<test::StageRun>(mapId);
        EXPECT_TRUE(run->Build());
        run->Tick(2);
        run->input.Press(0, {kStartX, 300});
        fingerX = kStartX;
        return run;
    }
    // Drags by `pixels` over `frames` frames (the runner moves pixels x 1/60 units with the
    // shipped sensitivity of 1).
    void Drag(test::StageRun& run, float pixels, int frames) {
        for (int i = 0; i < frames; ++i) {
            fingerX += pixels / float(frames);
            run.input.Move(0, {fingerX, 300});
            run.Tick();
        }
    }
    // Ticks until the runner has passed world z `z`.
    void RunTo(test::StageRun& run, float z) {
        ASSERT_TRUE(run.TickUntil([&] { return run.player()->transform().position().z >= z; }, 60 * 60));
    }
    // Ticks to the goal; returns the frames from entering it to isFinish.
    int FramesFromGoalToFinish(test::StageRun& run) {
        EXPECT_TRUE(run.TickUntil([&] { return run.player()->isGoal(); }, 60 * 60));
        int frames = 0;
        while (!run.player()->isFinish() && frames < 60 * 10) {
            run.Tick();
            ++frames;
        }
        return frames;
    }

    static std::vector<std::string> ChainNames(const Game::Player& p) {
        std::vector<std::string> names;
        for (const auto& e : p.CapList()) names.push_back(e ? e->name() : "(gone)");
        return names;
    }
    static std::vector<const Game::Popcorn*> Pieces(const Game::Player& p) {
        std::vector<const Game::Popcorn*> out;
        for (const auto& e : p.CapList()) out.push_back(e->GetComponent<Game::Cap>()->GetPopcorn());
        return out;
    }
    static engine::Animator* Goal(test::StageRun& run) {
        return run.map()->Find("GoalCharacter")->GetComponent<engine::Animator>();
    }

    static constexpr float kStartX = 360.0f;
    float fingerX = kStartX;
    engine::ScopedLogCapture log;
};

TEST_F(WholeRunTest, Map0WithTheFingerHeldStill) {
    auto run = Start(0);
    Game::Player& p = *run->player();
    EXPECT_EQ(FramesFromGoalToFinish(*run), 240);  // 4 s: no burnt piece
    // The cups on the middle line joined, in pick-up order; those at x = -2 and 2 stand free.
    EXPECT_THAT(ChainNames(p), ElementsAre("Flypan_001", "Cup_0", "Cup_1", "Cup_3"));
    EXPECT_FALSE(run->map()->Find("Cup_2")->GetComponent<Game::Cap>()->isGrabbed());
    for (const Game::Popcorn* piece : Pieces(p)) {
        // The shower, three heat zones, past the butter arch on the right, under the cap machine.
        EXPECT_EQ(piece->state(), Game::Popcorn::s_statePopMiddle);
        EXPECT_TRUE(piece->isCap());
        EXPECT_EQ(piece->flavor(), -1);
        EXPECT_FALSE(piece->isFire());
        EXPECT_TRUE(piece->isGoal());
        EXPECT_FALSE(piece->gameObject().activeSelf());  // eaten: its cart reached the mouth
    }
    EXPECT_EQ(p.firePopcornNum(), 0);
    EXPECT_EQ(Goal(*run)->GetInteger("eatReactionType"), 3);
    EXPECT_TRUE(Goal(*run)->IsInState("Happy"));
    auto* cameras = run->map()->Find("CameraControl")->GetComponent<Game::CameraControl>();
    EXPECT_EQ(cameras->CameraIndex(), 1);
    EXPECT_TRUE(log.Sink().Lines(engine::LogLevel::Error).empty())
        << ::testing::PrintToString(log.Sink().Lines(engine::LogLevel::Error));
}

TEST_F(WholeRunTest, Map0DragIntoTheFireBurnsTheChainAndTheGoalCharacterBreathesFire) {
    auto run = Start(0);
    RunTo(*run, 96);
    Drag(*run, -240, 30);  // to the left lane edge, where the fire stands at z 112
    RunTo(*run, 125);
    Game::Player& p = *run->player();
    EXPECT_EQ(p.firePopcornNum(), p.popcornNum());
    for (const Game::Popcorn* piece : Pieces(p)) EXPECT_TRUE(piece->isFire());
    EXPECT_EQ(FramesFromGoalToFinish(*run), 360);  // 6 s with a burnt piece
    engine::Animator* goal = Goal(*run);
    EXPECT_EQ(goal->GetInteger("eatReactionType"), 2);
    EXPECT_TRUE(goal->IsInState("Disgust"));
    auto* character = run->map()->Find("GoalCharacter")->GetComponent<Game::GoalAnimation>();
    ASSERT_NE(character->Fire(), nullptr);  // clip 3 reached its event at 3 s
    EXPECT_EQ(character->Fire()->parent()->name(), "Mouth");
    EXPECT_EQ(goal->speed, 2.0f);
}

TEST_F(WholeRunTest, DragToTheLaneEdgeClampsTheRunnerAndEveryEntry) {
    auto run = Start(0);
    RunTo(*run, 45);
    Drag(*run, 900, 40);  // far past the right edge
    Game::Player& p = *run->player();
    const float limit = p.XLimit();
    EXPECT_FLOAT_EQ(p.transform().position().x, limit);
    ASSERT_GE(p.popcornNum(), 2);
    for (const auto& e : p.CapList()) EXPECT_LE(e->transform().position().x, limit);
    EXPECT_FLOAT_EQ(p.CapList().back()->transform().position().x, limit);  // pulled along to the edge
}

TEST_F(WholeRunTest, Map1FlavourThenCapInOrder) {
    auto run = Start(1);
    RunTo(*run, 88);
    Drag(*run, 144, 20);  // to x = 2.4, over the heat pad at z 98: the third heat step
    RunTo(*run, 100);
    Drag(*run, -144, 20);  // back to the middle, clear of the fire at the left edge (z 112)
    RunTo(*run, 114);
    Drag(*run, -132, 20);  // to x = -2.2, through the strawberry arch at z 130
    RunTo(*run, 132);      // the whole chain has passed the arch
    Game::Player& p = *run->player();
    for (const Game::Popcorn* piece : Pieces(p)) {
        EXPECT_EQ(piece->state(), Game::Popcorn::s_statePopMiddle);
        EXPECT_EQ(piece->flavor(), 1);  // strawberry
        EXPECT_FALSE(piece->isCap());
        EXPECT_FALSE(piece->isFire());
    }
    Drag(*run, 132, 20);  // back to the middle for the cap machine at z 152
    RunTo(*run, 160);
    for (const Game::Popcorn* piece : Pieces(p)) {
        EXPECT_TRUE(piece->isCap());
        EXPECT_EQ(piece->gameObject().GetChild(0)->name(), "Capped_3");
        EXPECT_EQ(piece->gameObject().parent()->GetChild(0)->transform().localScale(), glm::vec3(0.0f));
    }
    // The hand shows a capped piece in state 3.
    EXPECT_EQ(p.gameObject().childCount(), 1u);
    EXPECT_EQ(p.gameObject().GetChild(0)->name(), "Hand_1");
    EXPECT_EQ(FramesFromGoalToFinish(*run), 240);
}

TEST_F(WholeRunTest, TheSameScriptedRunTwiceEndsInTheSameState) {
    std::vector<uint64_t> hashes;
    for (int i = 0; i < 2; ++i) {
        auto run = Start(2);
        RunTo(*run, 60);
        Drag(*run, -120, 30);
        RunTo(*run, 140);
        Drag(*run, 240, 30);
        FramesFromGoalToFinish(*run);
        hashes.push_back(run->StateHash());
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
