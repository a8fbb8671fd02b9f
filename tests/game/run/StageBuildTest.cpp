/*
 * Builds a run's stage from a map id and checks both outcomes: a shipped map must give a stage, a
 * player and no error line, while a missing map or one without a Stage must end the build with an
 * exact list of errors. The fixture captures the log, and the cases clear it before they build, so
 * their checks see their own lines alone. The broken cases load from a temporary assets root
 * instead of the source tree.
 */
#include "engine/core/Log.h"
#include "game/run/StageBuilder.h"
#include "support/StageRun.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class StageBuildTest : public ::testing::Test {
protected:
    StageBuildTest() { engine::Log::SetConsoleEnabled(false); }
    ~StageBuildTest() override { engine::Log::SetConsoleEnabled(true); }
    std::vector<std::string> Errors() { return log.Sink().Lines(engine::LogLevel::Error); }
    engine::ScopedLogCapture log;
};

TEST_F(StageBuildTest, EveryShippedMapBuildsWithoutAnErrorLine) {
    for (int mapId : {0, 1, 2}) {
        SCOPED_TRACE(mapId);
        log.Clear();
        test::StageRun run(mapId);
        ASSERT_TRUE(run.Build());
        EXPECT_TRUE(run.manager->IsBuild());
        ASSERT_NE(run.stage(), nullptr);
        ASSERT_NE(run.player(), nullptr);
        EXPECT_EQ(run.map()->name(), "Map_" + std::to_string(mapId));
        EXPECT_EQ(run.map()->parent()->name(), "RootStage");
        run.Tick(2);
        EXPECT_EQ(run.player()->popcornNum(), 1);  // the pan
        EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
        EXPECT_TRUE(log.Contains("[StageBuilder]:LoadAssetAsync Begin:Map/Map_" + std::to_string(mapId) + ".prefab"));
    }
}

TEST_F(StageBuildTest, MapAddressesHaveNoLeadingZeros) {
    EXPECT_EQ(RunGame::StageBuilder::MapAddress(0), "Map/Map_0.prefab");
    EXPECT_EQ(RunGame::StageBuilder::MapAddress(12), "Map/Map_12.prefab");
    // The id is written out as it is, sign included: a negative one is not refused here.
    EXPECT_EQ(RunGame::StageBuilder::MapAddress(-3), "Map/Map_-3.prefab");
}

// A catalogue with a map that has no Stage and a table whose stage 0 names it or a missing map.
class BrokenStageTest : public StageBuildTest {
protected:
    void SetUp() override {
        const fs::path source = fs::path(SKILLET_SOURCE_DIR) / "assets";
        fs::copy(source / "Prefabs", root / "Prefabs", fs::copy_options::recursive);
        fs::copy(source / "Data", root / "Data", fs::copy_options::recursive);
        // The source tree's Map folder is not copied, so id 1 finds this map and id 7 finds no
        // file.
        tmp.Write("Map/Map_1.prefab", R"({"name": "Bare", "children": [{"name": "Floor"}]})");
    }
    const test::TempFolder tmp{"stage"};
    const fs::path root = tmp.path();
};

TEST_F(BrokenStageTest, BuildWithoutAMapOrWithoutAStageEndsWithOneLineAndNoStage) {
    struct Case {
        int mapId;
        std::vector<std::string> errors;
    };
    // Map 7 fails at the load, so loader, builder and manager add a line each, in that order. Map
    // 1 does load, and only the manager objects.
    const Case cases[] = {
        {7,
         {"[AssetLoader] Asset 'Map/Map_7.prefab' couldn't be loaded: no such file in " + root.string(),
          "[StageBuilder] MapPrefabロードに失敗しました:Map/Map_7.prefab",
          "[RunGameManager] no map was built: stageId:0"}},
        {1, {"[RunGameManager] /RootStage/Bare: the map has no Stage on its root: stageId:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapId);
        log.Clear();
        test::StageRunOptions options;
        options.assetsRoot = root.string();
        test::StageRun run(c.mapId, options);
        // True here means that the build came to its end, not that it made a stage: IsBuild below
        // is still false.
        ASSERT_TRUE(run.Build());
        EXPECT_FALSE(run.manager->IsBuilding());
        EXPECT_FALSE(run.manager->IsBuild());
        EXPECT_EQ(run.manager->GetStage(), nullptr);
        EXPECT_TRUE(run.manager->StageMgr()->IsStageBuild());  // the builder's own build did end
        EXPECT_EQ(Errors(), c.errors);
    }
}

}  // namespace
