// The result panel in whole games: it comes in at the goal, counts the score up and lights the
// stars one by one with a chime each, shows the stage's best, records the result and logs
// "stage_cleared" once; and the goal's wait, the reload and the interstitial keep their frames.

#include "engine/core/Transform.h"
#include "game/data/Progress.h"
#include "game/flow/GameKit.h"
#include "game/flow/ResultPanel.h"
#include "game/play/Player.h"
#include "game/play/RunResult.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using game_test::GameRun;

class ResultPanelTest : public game_test::GameTest {
protected:
    GameRun& StartPlaying() {
        WriteUserData(1, true, false);
        GameRun& g = Start();
        EXPECT_TRUE(g.TickUntilFree());
        return g;
    }
    static Game::ResultPanel* Panel() { return engine::Scenes::FindActiveBehaviour<Game::ResultPanel>(); }
    static const Game::Player* Runner() { return engine::Scenes::FindActiveBehaviour<Game::Player>(); }

    // What happened in the frames of one stage played by holding the finger at `fingerX` from the
    // first frame of Free until the scene left Free (the goal seen), counted from the goal.
    struct Played {
        int touchToGoal = 0;
        int goalToLeaveFree = -1;
        std::vector<int> starFrames;   // a star lit
        std::vector<int> chimeFrames;  // the chime started
        std::vector<int> shownScores;  // the score label, each change
        int firstVisible = -1;
        Game::ResultPanel::View last;
        Game::RunResultInfo result;
    };
    Played Play(GameRun& g, float fingerX, bool withPanel = true) {
        Played out;
        if (!withPanel) Panel()->gameObject().SetActive(false);
        g.tw.input.Press(0, {fingerX, 300.0f});
        while (!Runner()->isGoal() && out.touchToGoal < 60 * 60) {
            g.Frame();
            ++out.touchToGoal;
        }
        const size_t audioBefore = g.tw.headless.audio.records().size();
        for (int frame = 0; frame < 60 * 10; ++frame) {
            const Game::MainGameSceneController* m = GameRun::MainGame();
            if (!m || m->State() != Game::MainGameSceneController::SceneState::Free) {
                out.goalToLeaveFree = frame;
                break;
            }
            const int lit = withPanel ? Panel()->Current().starsShown : 0;
            g.Frame();
            if (!withPanel) continue;
            const Game::ResultPanel::View view = Panel()->Current();
            if (view.visible && out.firstVisible < 0) out.firstVisible = frame;
            if (view.starsShown > lit) out.starFrames.push_back(frame);
            if (view.visible && (out.shownScores.empty() || std::to_string(out.shownScores.back()) != view.score))
                out.shownScores.push_back(std::stoi(view.score));
            out.last = view;
            out.result = engine::Scenes::FindActiveBehaviour<Game::RunResult>()->Info();
        }
        const auto& records = g.tw.headless.audio.records();
        for (size_t i = audioBefore; i < records.size(); ++i)
            if (records[i].clip == "StarChime") out.chimeFrames.push_back(int(records[i].frame));
        g.tw.input.ReleaseAll();
        return out;
    }
};

TEST_F(ResultPanelTest, TheStarsComeOneByOneWithTheChimeAsTheScoreCountsUp) {
    GameRun& g = StartPlaying();
    Game::ResultPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->Current().visible);
    const uint64_t frameBefore = engine::Time::frameCount();
    // The centre line of stage 0: the middle cups, popped and lidded, no flavour.
    const Played p = Play(g, 360.0f);
    EXPECT_EQ(p.firstVisible, 0);  // in the frame the runner reached the goal
    EXPECT_EQ(p.result.score, 250);
    EXPECT_EQ(p.result.stars, 1);
    // From the frame of the touch (the first one played) to the frame of the goal.
    EXPECT_NEAR(p.result.seconds * 60.0, double(p.touchToGoal - 1), 1e-6);
    EXPECT_EQ(p.last.score, "250");
    EXPECT_EQ(p.last.best, "Best 250");
    EXPECT_EQ(p.last.starsShown, 1);
    ASSERT_EQ(p.starFrames.size(), 1u);
    ASSERT_EQ(p.chimeFrames.size(), 1u);
    EXPECT_EQ(uint64_t(p.chimeFrames[0]), frameBefore + uint64_t(p.touchToGoal) + uint64_t(p.starFrames[0]));
    // Counted up from 0, rising, to the score.
    ASSERT_GE(p.shownScores.size(), 10u);
    EXPECT_EQ(p.shownScores.front(), 0);
    EXPECT_TRUE(std::is_sorted(p.shownScores.begin(), p.shownScores.end()));
    EXPECT_EQ(p.shownScores.back(), 250);
    EXPECT_EQ(Game::Progress::Best(0), 250);
    EXPECT_THAT(g.tw.log.Lines(),
                ::testing::Contains(::testing::StartsWith(
                    "[FirebaseAnalytics] OutLog:stage_cleared:[stage=1, map=0, score=250, stars=1, seconds=")));
}

TEST_F(ResultPanelTest, ALowerScoreKeepsTheBestBesideIt) {
    GameRun& g = StartPlaying();
    Game::Progress::Record(0, 600);  // a best from before, higher than this run
    const Played p = Play(g, 360.0f);
    EXPECT_EQ(p.result.score, 250);
    EXPECT_EQ(p.last.score, "250");
    EXPECT_EQ(p.last.best, "Best 600");
    EXPECT_EQ(Game::Progress::Best(0), 600);
    EXPECT_EQ(Panel()->StageBest(), 600);
}

TEST_F(ResultPanelTest, TheGoalsWaitAndTheReloadKeepTheirFramesWithThePanelOrWithout) {
    int withPanel = 0, without = 0, touchWith = 0, touchWithout = 0;
    {
        GameRun& g = StartPlaying();
        const Played p = Play(g, 360.0f);
        withPanel = p.goalToLeaveFree;
        touchWith = p.touchToGoal;
    }
    {
        GameRun& g = StartPlaying();
        const Played p = Play(g, 360.0f, false);
        without = p.goalToLeaveFree;
        touchWithout = p.touchToGoal;
    }
    EXPECT_EQ(touchWith, touchWithout);
    EXPECT_EQ(withPanel, without);
    EXPECT_EQ(withPanel, 241);  // 4 s after the goal the runner finishes; the scene sees it a frame on
}

}  // namespace
