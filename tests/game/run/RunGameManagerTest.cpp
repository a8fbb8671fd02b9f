/*
 * Takes the run manager through a stage build and checks the flags, log lines and stage data left
 * behind. The first test does scene load, Initialize and BuildGame by hand so that it can look at
 * the frame in which the map load starts; the others leave those steps to StageRun::Build. The
 * captured log is cleared just before the step whose lines are compared, because the comparisons
 * are against exact lists.
 */
#include "game/data/GameDataUtility.h"
#include "game/run/RunGameManager.h"
#include "support/StageRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

class RunGameManagerTest : public ::testing::Test {
protected:
    RunGameManagerTest() { engine::Log::SetConsoleEnabled(false); }
    ~RunGameManagerTest() override { engine::Log::SetConsoleEnabled(true); }
    std::vector<std::string> Lines(engine::LogLevel level) { return log.Sink().Lines(level); }
    engine::ScopedLogCapture log;
};

TEST_F(RunGameManagerTest, TheLoadHasStartedWhenBuildGameReturnsAndASecondRequestIsRefused) {
    test::StageRun run(0);
    run.world->LoadScene("StageRun");
    run.Tick();
    run.world->SetActiveScene(run.world->GetSceneByName("StageRun"));
    auto* manager = engine::Scenes::FindActiveBehaviour<RunGame::RunGameManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->IsInitialize());
    manager->Initialize();
    EXPECT_EQ(manager->State(), RunGame::RunState::None);
    // Drops what the scene load and Initialize logged, so the list below holds BuildGame's lines
    // alone.
    log.Clear();
    manager->BuildGame();
    EXPECT_TRUE(manager->IsBuilding());
    EXPECT_FALSE(manager->IsBuild());
    ASSERT_NE(manager->StageMgr(), nullptr);
    EXPECT_TRUE(manager->StageMgr()->IsStageLoading());
    EXPECT_THAT(log.Lines(), ElementsAre("[RunGameManager] RunGamePrefab生成", "[RunGameManager] Stage構築",
                                         "[StageBuilder]:LoadAssetAsync Begin:Map/Map_0.prefab"));
    // In the same frame the builder refuses another build.
    RunGame::StageBuilder* builder = manager->StageMgr()->GetStageBuilder();
    // No tick has run since BuildGame, so Map_0 is still loading and this request must return
    // false. The refusal leaves the first build alone: it still ends with stage 0 and map 0 below.
    EXPECT_FALSE(builder->BuildStage(Game::StageDataInfo{0, 0}, nullptr, nullptr));
    EXPECT_THAT(Lines(engine::LogLevel::Warning), ElementsAre("[StageBuilder] ステージ構築の開始に失敗しました"));
    ASSERT_TRUE(run.TickUntil([&] { return !manager->IsBuilding(); }, 60));
    EXPECT_TRUE(manager->IsBuild());
    EXPECT_EQ(manager->StageMgr()->StageId(), 0);
    EXPECT_EQ(manager->StageMgr()->MapId(), 0);
    EXPECT_EQ(manager->StageMgr()->RootStageObj()->name(), "RootStage");
    EXPECT_FALSE(manager->GetStage()->isGoal());
}

TEST_F(RunGameManagerTest, AStageTableWithoutStage0EndsTheBuildWithTheManagersLines) {
    test::StageRun run(0);
    // Emptied after the StageRun is made and before Build, so the build looks up stage 0 in a
    // table with no entries.
    Game::GameDataUtility::GetStageData()->GetDataList().clear();
    log.Clear();
    // True here means the build came to an end, not that there is a stage: IsBuild is false below.
    ASSERT_TRUE(run.Build());
    EXPECT_THAT(Lines(engine::LogLevel::Warning),
                ElementsAre("[StageManager] 存在しないステージIDで構築しようとしています。StageId:0"));
    EXPECT_THAT(Lines(engine::LogLevel::Error), ElementsAre("[RunGameManager] Stage構築に失敗しました stageId:0"));
    EXPECT_FALSE(run.manager->IsBuild());
    EXPECT_EQ(run.manager->GetStage(), nullptr);
    EXPECT_EQ(run.manager->StageMgr()->StageDataInfo(), nullptr);
    EXPECT_EQ(run.manager->StageMgr()->MapId(), -1);
}

TEST_F(RunGameManagerTest, UninitialisedStageManagerAndGoalListeners) {
    test::StageRun run(0);
    ASSERT_TRUE(run.Build());
    log.Clear();
    auto* raw = run.map()->AddComponent<RunGame::StageManager>();  // never initialised
    EXPECT_FALSE(raw->BuildStage(0));
    EXPECT_THAT(Lines(engine::LogLevel::Warning), ElementsAre("[StageManager] StageManagerの初期化がされていません"));

    run.manager->GoalRun();  // no listener: nothing
    int first = 0;
    int second = 0;
    run.manager->SetGoalListener([&] { ++first; });
    // Setting a listener replaces the one before it, so a single GoalRun leaves first at 0 and
    // second at 1.
    run.manager->SetGoalListener([&] { ++second; });
    run.manager->GoalRun();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
