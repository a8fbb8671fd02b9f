// The read-only stage table: loading through the registry routine, lookups, unreadable and
// broken tables, refused builds, and the table that ships with the game.

#include "DataTestSupport.h"

#include "game/data/GDSStageData.h"
#include "game/data/GameDataUtility.h"

#include <gmock/gmock.h>

namespace gamedata_test {
namespace {

using engine::LogLevel;
using Game::GameDataUtility;
using Game::GDSStageData;
using Game::StageDataInfo;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using StageDataTest = DataFolderTest;

TEST_F(StageDataTest, TheRoutineLoadsTheRowsInFileOrder) {
    // The rows are out of numeric order, repeat stage 2, omit one mapId and carry unknown keys.
    // All four are kept as written: the row without a mapId gets 0, and the second row for stage 2
    // doesn't overwrite the first.
    WriteText(StageTablePath(), R"({"_SerializeList": [
        {"stageId": 0, "mapId": 3},
        {"stageId": 2, "mapId": 1, "note": "extra keys are ignored"},
        {"stageId": 1},
        {"stageId": 2, "mapId": 9}
    ], "version": 7})");
    auto routine = GameDataUtility::CreateGDSInstance();
    engine::Routines::Run(routine);
    GDSStageData* table = GameDataUtility::GetStageData();
    // No frame has passed yet: running the routine is enough to make the table available and start
    // its build, so code may see a table that is still empty.
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->IsRunning());
    EXPECT_THAT(log.Lines(), ElementsAre("[GDSBuilder] stage_data build start"));
    Tick();  // the read completes in the next frame and the routine goes on in the same frame
    EXPECT_FALSE(table->IsRunning());
    Tick();
    EXPECT_TRUE(routine.IsDone());
    EXPECT_THAT(log.Lines(), ElementsAre("[GDSBuilder] stage_data build start", "[GDSBuilder] stage_data build done"));
    EXPECT_TRUE(table->IsLoadCompleted());
    // The raw text stays available after the rows have been parsed from it.
    EXPECT_EQ(table->Buffer(), ReadText(StageTablePath()));
    EXPECT_EQ(table->FullPath(), (root / "data").string() + "/GameData/stage_data.json");
    EXPECT_EQ(table->LocalPath(), "GameData/stage_data.json");
    EXPECT_EQ(table->DirName(), (root / "data").string() + "/GameData");
    EXPECT_THAT(table->GetDataList(),
                ElementsAre(StageDataInfo{0, 3}, StageDataInfo{2, 1}, StageDataInfo{1, 0}, StageDataInfo{2, 9}));
}

TEST_F(StageDataTest, SearchGivesTheFirstRowOfAStageNumberItselfOrNone) {
    WriteText(StageTablePath(), R"({"_SerializeList": [{"stageId": 5, "mapId": 1}, {"stageId": 5, "mapId": 2}]})");
    ASSERT_TRUE(RunToEnd(GameDataUtility::CreateGDSInstance()));
    GDSStageData* table = GameDataUtility::GetStageData();
    StageDataInfo* row = table->SearchDataInfo(5);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->mapId, 1);
    // Because the pointer leads into the table's own list, a write through it changes the table.
    // Don't keep it across ResetData or another load, which can drop or move the rows.
    EXPECT_EQ(row, &table->GetDataList()[0]);  // not a copy
    EXPECT_EQ(table->SearchDataInfo(0), nullptr);
    EXPECT_EQ(table->SearchDataInfo(-1), nullptr);
}

TEST_F(StageDataTest, AnUnreadableTableGetsOneErrorLineStaysEmptyAndTheRoutineEnds) {
    // No table file is written here. RunToEnd must still return true: a routine that never ended
    // after a failed read would hold up whatever waits for it.
    ASSERT_TRUE(RunToEnd(GameDataUtility::CreateGDSInstance()));
    GDSStageData* table = GameDataUtility::GetStageData();
    // The read error is logged by the request alone. The builder adds no second line and no "build
    // done", so one failure gives one error.
    EXPECT_THAT(log.Lines(), ElementsAre("[GDSBuilder] stage_data build start",
                                         "[WebRequest] '" + StageTablePath().string() +
                                             "' couldn't be read: no such file in " + (root / "data").string()));
    EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
    EXPECT_FALSE(table->IsLoadCompleted());
    EXPECT_FALSE(table->IsRunning());
    EXPECT_THAT(table->GetDataList(), IsEmpty());
    EXPECT_EQ(table->SearchDataInfo(0), nullptr);
}

TEST_F(StageDataTest, ABrokenTableGetsOneErrorLineWithTheReasonAndAddsNoRow) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // Byte positions count from 1: the cut-off text is 46 bytes long, the stray x is the 24th byte
    // and \xFF the 42nd. The stageId 4294967296 is 2^32, which would become 0, a plausible stage
    // number, if it were cut to 32 bits instead of refused.
    const std::vector<Case> cases = {
        {"", "the file is empty"},
        {R"({"_SerializeList": [{"stageId": 0, "mapId": 0})", "not valid JSON: the text ends early, at byte 46"},
        {R"({"_SerializeList": []} x)", "not valid JSON at byte 24"},
        {"{}", "no \"_SerializeList\" array"},
        {R"({"_SerializeList": {"stageId": 0}})", "\"_SerializeList\": expected an array, got an object"},
        {R"([{"stageId": 0}])", "expected an object, got an array"},
        {R"({"_SerializeList": [{"stageId": 0, "mapId": 0}, 7]})",
         "'_SerializeList[1]': expected an object, got an integer"},
        {R"({"_SerializeList": [{"stageId": 0, "mapId": "Map_0"}]})",
         "field '_SerializeList[0].mapId': expected an integer, got a string"},
        {R"({"_SerializeList": [{"stageId": 4294967296}]})", "field '_SerializeList[0].stageId': integer out of range"},
        {"{\"_SerializeList\": [{\"stageId\": 0, \"n\": \"\xFF\"}]}", "not valid JSON: invalid UTF-8 at byte 42"},
        {R"({"_SerializeList": [)" + std::string(50, '[') + std::string(50, ']') + "]}",
         "nested deeper than 32 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText(StageTablePath(), c.text);
        // The log is matched as a whole below, so lines from the previous case have to go first.
        log.Clear();
        ASSERT_TRUE(RunToEnd(GameDataUtility::CreateGDSInstance()));
        GDSStageData* table = GameDataUtility::GetStageData();
        EXPECT_THAT(log.Lines(),
                    ElementsAre("[GDSBuilder] stage_data build start",
                                "[GDSBuilder] " + StageTablePath().string() + " can't be loaded: " + c.reason));
        EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
        EXPECT_FALSE(table->IsLoadCompleted());
        EXPECT_FALSE(table->IsRunning());
        // Loading is all or nothing: the case with 7 as its second element has a valid first row,
        // and even that one must not be left in the table.
        EXPECT_THAT(table->GetDataList(), IsEmpty());
    }
}

TEST_F(StageDataTest, AKeyGivenTwiceGetsOneWarningLineAndTheLastValueCounts) {
    struct Case {
        std::string text;
        std::vector<std::string> warnings;  // after "<file>: key "
        std::string error;                  // after "<file> can't be loaded: ", or none
        std::vector<StageDataInfo> rows;
    };
    // In the first case mapId 1 then 2 gives the row {0, 2}, and stageId 1 then 3 without a mapId
    // gives {3, 0}. A repeated key is thus a warning, and the load still completes.
    const std::vector<Case> cases = {
        {R"({"_SerializeList": [{"stageId": 0, "mapId": 1, "mapId": 2}, {"stageId": 1, "stageId": 3}]})",
         {"'mapId' is given more than once in '_SerializeList[0]'; the last value counts",
          "'stageId' is given more than once in '_SerializeList[1]'; the last value counts"},
         "",
         {StageDataInfo{0, 2}, StageDataInfo{3, 0}}},
        // The warning still comes when the last value is then refused.
        {R"({"_SerializeList": [{"stageId": 0, "mapId": 1, "mapId": "Map_1"}]})",
         {"'mapId' is given more than once in '_SerializeList[0]'; the last value counts"},
         "field '_SerializeList[0].mapId': expected an integer, got a string",
         {}},
    };
    const std::string file = StageTablePath().string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText(StageTablePath(), c.text);
        log.Clear();
        ASSERT_TRUE(RunToEnd(GameDataUtility::CreateGDSInstance()));
        // Built in the order the lines must appear: the start, the warnings in row order, then one
        // line for the outcome, either done or the error.
        std::vector<std::string> expected{"[GDSBuilder] stage_data build start"};
        for (const std::string& w : c.warnings) expected.push_back("[GDSBuilder] " + file + ": key " + w);
        expected.push_back(c.error.empty() ? "[GDSBuilder] stage_data build done"
                                           : "[GDSBuilder] " + file + " can't be loaded: " + c.error);
        EXPECT_EQ(log.Lines(), expected);
        // The comparison above covers the text but not the level, so the count makes sure that the
        // repeated keys are logged as warnings.
        EXPECT_EQ(Lines(LogLevel::Warning).size(), c.warnings.size());
        // Build by itself appends to the rows already there, so this also shows that
        // CreateGDSInstance starts from an empty table: the two rows of the first case don't leak
        // into the second.
        EXPECT_EQ(GameDataUtility::GetStageData()->GetDataList(), c.rows);
    }
}

TEST_F(StageDataTest, BuildIsRefusedWhileRunningAndBeforeInitialisation) {
    WriteText(StageTablePath(), R"({"_SerializeList": [{"stageId": 0, "mapId": 0}]})");
    GDSStageData table;
    table.Build();
    // No frame passes between the two calls, so the first load is still running. The second is
    // refused with a message saying that Build was run during another operation; it is not queued,
    // and one row is loaded, not two.
    table.Build();
    EXPECT_THAT(log.Lines(), ElementsAre("[GDSBuilder] stage_data build start",
                                         "[GDSBuilder] 別の処理が実行中にBuildが実行されました"));
    ASSERT_TRUE(TickUntil([&] { return !table.IsRunning(); }));
    EXPECT_EQ(table.GetDataList().size(), 1u);  // loaded once

    // A second load appends to what is there; ResetData empties it.
    table.Build();
    ASSERT_TRUE(TickUntil([&] { return !table.IsRunning(); }));
    EXPECT_EQ(table.GetDataList().size(), 2u);
    table.ResetData();
    EXPECT_THAT(table.GetDataList(), IsEmpty());

    class Unnamed final : public Game::GDSBuilder {
    public:
        // Initialize needs the name from FileName, so it is called in this constructor. During the
        // base class constructor a virtual call would not yet reach this override.
        Unnamed() { Initialize(); }
        // The name steps up out of the GameData folder, and initialisation refuses it.
        std::string FileName() const override { return "../secret"; }
    };
    // Has to come before the object is made, because the first expected line is logged by its
    // constructor.
    log.Clear();
    Unnamed unnamed;
    unnamed.Build();
    EXPECT_FALSE(unnamed.IsInitialized());
    // The second message says that Build was run uninitialised. No "build start" line follows, so
    // the refused name never gets as far as a read.
    EXPECT_THAT(
        log.Lines(),
        ElementsAre(::testing::StartsWith("[GDSBuilder] 'GameData/../secret.json' can't be used as a data file: "),
                    "[GDSBuilder] 未初期化状態でBuildが実行されました"));
}

TEST_F(StageDataTest, ABuilderDestroyedWhileLoadingStopsItsRoutine) {
    WriteText(StageTablePath(), R"({"_SerializeList": []})");
    {
        GDSStageData table;
        table.Build();
    }
    // A read completes in the next frame, so three frames give a leftover routine time to show
    // itself. It would be working on a destroyed table; neither a done line nor an error may
    // appear.
    Tick(3);
    EXPECT_THAT(log.Lines(), ElementsAre("[GDSBuilder] stage_data build start"));
}

TEST_F(StageDataTest, TheShippedTableHasStageZero) {
    // Replaces the temporary data folder from SetUp with the one in the source tree, and must run
    // before the routine starts its read.
    world.GetService<engine::AssetLoader>().SetDataRoot(fs::path(SKILLET_SOURCE_DIR) / "assets" / "Data");
    ASSERT_TRUE(RunToEnd(GameDataUtility::CreateGDSInstance()));
    GDSStageData* table = GameDataUtility::GetStageData();
    EXPECT_THAT(Lines(LogLevel::Error), IsEmpty());
    ASSERT_TRUE(table->IsLoadCompleted());
    const StageDataInfo* stage0 = table->SearchDataInfo(0);
    ASSERT_NE(stage0, nullptr);
    EXPECT_EQ(stage0->mapId, 0);
    // A lower bound, so the test keeps passing when stages are added.
    EXPECT_GE(table->GetDataList().size(), 2u);
}

TEST_F(StageDataTest, TheBootOrderRunsBothRoutinesOneAfterTheOther) {
    WriteText(StageTablePath(), R"({"_SerializeList": [{"stageId": 0, "mapId": 0}]})");
    EXPECT_TRUE(RunToEnd(GameDataUtility::CreateGDSInstance()));
    // Held at the worker so that the build of the same frame meets the first save running.
    gate.Close();
    auto saveData = GameDataUtility::CreateGDDInstance();
    engine::Routines::Run(saveData);
    // Opened only after Run has returned. If the worker were free earlier, the save could end
    // before the build is tried, and the refusal expected below would be missing.
    gate.Open();
    EXPECT_TRUE(TickUntil([&] { return saveData.IsDone(); }));
    // The refused build belongs to the expected course of a first boot: it is logged, yet the
    // routine still ends and the save completes.
    EXPECT_THAT(log.Lines(),
                ElementsAre("[GDSBuilder] stage_data build start", "[GDSBuilder] stage_data build done",
                            "[GDDBuilder] user_data save start", "[GDDBuilder] 別の処理が実行中にBuildが実行されました",
                            "[GDDBuilder] user_data save done"));
    EXPECT_NE(GameDataUtility::GetStageData()->SearchDataInfo(0), nullptr);
    // The writable folder starts out empty, so the record holds its default version, -1, as in
    // kDefaultSaveText.
    EXPECT_EQ(GameDataUtility::GetUserData()->ConsentPrivacyPolicyVersion(), -1);
}

}  // namespace
}  // namespace gamedata_test
