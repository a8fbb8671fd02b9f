// The stage counter, the best scores and the stage progression across goals and restarts of the
// whole game: off, every run builds stage 0; on (by the game definitions or for a run), the
// rows of the stage table in order, then round from the loop row.

#include "game/data/Progress.h"
#include "game/flow/GameKit.h"
#include "game/run/RunGameManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

namespace {

using game_test::GameRun;
namespace fs = std::filesystem;

class ProgressionTest : public game_test::GameTest {
protected:
    // A copy of the game's assets with `table` as the stage table and the progression switched on
    // in the game definitions, going round from `loopStageId`.
    fs::path AssetsWith(const std::string& table, int loopStageId) {
        const fs::path assets = game_test::CopyOfAssets(dir / "assets");
        std::ofstream(assets / "Data" / "GameData" / "stage_data.json", std::ios::trunc) << table;
        const fs::path scene = assets / "Scenes" / "GameWorld.scene";
        std::ifstream in(scene);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        text = std::regex_replace(text, std::regex(R"("_StageProgression": false)"), R"("_StageProgression": true)");
        text = std::regex_replace(text, std::regex(R"("_ProgressionLoopRow": 0)"),
                                  "\"_ProgressionLoopRow\": " + std::to_string(loopStageId));
        std::ofstream(scene, std::ios::trunc) << text;
        return assets;
    }
    // A consented user's start, ticked until the first stage is played.
    GameRun& StartPlaying(const std::function<void(Game::GameStart&)>& change = {}) {
        WriteUserData(1, true, false);
        GameRun& g = Start({}, 0, change);
        EXPECT_TRUE(g.TickUntilFree());
        return g;
    }
    // The stage the run plays: {stageId, mapId}.
    static std::pair<int, int> Built() {
        const auto* run = engine::Scenes::FindActiveBehaviour<RunGame::RunGameManager>();
        if (!run || !run->StageMgr()) return {-1, -1};
        return {run->StageMgr()->StageId(), run->StageMgr()->MapId()};
    }
    // Plays to the goal and on into the next stage.
    static bool NextStage(GameRun& g) { return g.PlayToGoal() && g.TickUntilFree(60 * 15); }
    std::vector<std::string> ProgressionLines() const {
        std::vector<std::string> out;
        for (const std::string& line : run->tw.log.Lines())
            if (line.starts_with("[RunGameManager] stage ") || line.starts_with("[RunGameManager] _Progression"))
                out.push_back(line);
        return out;
    }
};

TEST_F(ProgressionTest, OnByTheDefinitionsTheRowsPlayInOrderThenRoundFromTheLoopRowAcrossRestarts) {
    const std::string table = R"({"_SerializeList": [{"stageId": 5, "mapId": 2}, {"stageId": 7, "mapId": 0},
                                                     {"stageId": 9, "mapId": 1}]})";
    const fs::path assets = AssetsWith(table, 7);
    const auto change = [assets](Game::GameStart& start) { start.assetsRoot = assets; };
    {
        GameRun& g = StartPlaying(change);
        EXPECT_EQ(Built(), std::make_pair(5, 2));
        ASSERT_TRUE(NextStage(g));
        EXPECT_EQ(Built(), std::make_pair(7, 0));
        EXPECT_EQ(Game::Progress::StageNumber(), 2);
        EXPECT_TRUE(Game::Progress::Record(7, 640));
        ASSERT_TRUE(NextStage(g));
        EXPECT_EQ(Built(), std::make_pair(9, 1));
        EXPECT_THAT(ProgressionLines(),
                    ::testing::ElementsAre("[RunGameManager] stage 1: row 0 of the stage table, stageId:5",
                                           "[RunGameManager] stage 2: row 1 of the stage table, stageId:7",
                                           "[RunGameManager] stage 3: row 2 of the stage table, stageId:9"));
    }
    // The next start goes on where the last one stopped, and past the last row goes round.
    GameRun& g = StartPlaying(change);
    EXPECT_EQ(Game::Progress::StageNumber(), 3);
    EXPECT_EQ(Game::Progress::Best(7), 640);
    EXPECT_EQ(Built(), std::make_pair(9, 1));
    ASSERT_TRUE(NextStage(g));
    EXPECT_EQ(Built(), std::make_pair(7, 0));
    EXPECT_THAT(ProgressionLines(),
                ::testing::ElementsAre("[RunGameManager] stage 3: row 2 of the stage table, stageId:9",
                                       "[RunGameManager] stage 4: row 1 of the stage table, stageId:7"));
    EXPECT_TRUE(g.tw.log.Sink().Lines(engine::LogLevel::Error).size() <= 1) << "only the missing consent window";
}

TEST_F(ProgressionTest, ALoopRowThatNamesNoRowGoesRoundFromTheFirstWithAWarning) {
    const fs::path assets =
        AssetsWith(R"({"_SerializeList": [{"stageId": 0, "mapId": 1}, {"stageId": 1, "mapId": 2}]})", 4);
    fs::create_directories(dir / "data" / "Save");
    std::ofstream(dir / "data" / "Save" / "progress.json") << R"({"version": 1, "stagesFinished": 3})";
    StartPlaying([assets](Game::GameStart& start) { start.assetsRoot = assets; });
    EXPECT_EQ(Built(), std::make_pair(1, 2));
    EXPECT_THAT(ProgressionLines(),
                ::testing::ElementsAre(
                    "[RunGameManager] _ProgressionLoopRow 4: no row has that stageId; round from the first row",
                    "[RunGameManager] stage 4: row 1 of the stage table, stageId:1"));
}

// With the shipped data: off, stage 0 every time while the counter counts; --progression moves
// on to the table's next row, whatever its size.
TEST_F(ProgressionTest, OffEveryRunBuildsStageZeroAndTheCounterStillCounts) {
    GameRun& g = StartPlaying();
    for (int goal = 0; goal < 2; ++goal) {
        SCOPED_TRACE(goal);
        EXPECT_EQ(Built().first, 0);
        EXPECT_EQ(Game::Progress::StageNumber(), goal + 1);
        ASSERT_TRUE(NextStage(g));
    }
    EXPECT_EQ(Built().first, 0);
    EXPECT_EQ(Game::Progress::StageNumber(), 3);
    EXPECT_THAT(ProgressionLines(), ::testing::IsEmpty());
    EXPECT_THAT(run->tw.log.Lines(), ::testing::Contains("[ProgressFile] no Save/progress.json yet: from stage 1"));
}

TEST_F(ProgressionTest, ForOneRunTheNextGoalPlaysTheTablesNextRow) {
    GameRun& g = StartPlaying([](Game::GameStart& start) { start.progression = true; });
    const auto& rows = Game::GameDataUtility::GetStageData()->GetDataList();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(Built().first, rows[0].stageId);
    ASSERT_TRUE(NextStage(g));
    EXPECT_EQ(Built(), std::make_pair(rows[1].stageId, rows[1].mapId));
}

}  // namespace
