// The consent record and its save file: first start, loading, broken files, refused requests,
// saving, deletion, and the registry's save-data routine.

#include "DataTestSupport.h"

#include "game/data/GDDUserData.h"
#include "game/data/GameDataUtility.h"

#include <gmock/gmock.h>

#include <regex>

namespace gamedata_test {
namespace {

using engine::LogLevel;
using Game::GameDataUtility;
using Game::GDDUserData;
using Game::UserDataInfo;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds an expected record in one call. The arguments follow the order of the keys in the file:
// policy version, tracking, do not sell.
UserDataInfo Record(int32_t version, bool tracking, bool doNotSell) {
    UserDataInfo r;
    r.consentPrivacyPolicyVersion = version;
    r.isTrackingEnable = tracking;
    r.isDoNotSellMyInformation = doNotSell;
    return r;
}

// The reset state of a record: version -1, tracking on, do-not-sell off. It differs from what an
// empty JSON object yields, which is 0, false, false, so a test can tell "nothing was loaded" from
// "loaded with keys missing".
UserDataInfo Defaults() {
    return Record(-1, true, false);
}

using UserDataTest = DataFolderTest;

// Constructing the data with no file on disk starts a save at once, and the routine asks for a
// build in the same frame. That build is refused because the save still runs, and the routine then
// waits for the save instead.
TEST_F(UserDataTest, FirstStartCreatesTheFolderWritesTheDefaultsAndRefusesTheSameFrameBuild) {
    ASSERT_FALSE(fs::exists(root / "write"));
    // The gate has to close before the routine creates the data. With the worker held, the state
    // in the middle of the save can be checked without a race.
    gate.Close();
    auto routine = GameDataUtility::CreateGDDInstance();
    engine::Routines::Run(routine);
    GDDUserData* data = GameDataUtility::GetUserData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(fs::is_directory(SaveFolder()));
    EXPECT_TRUE(data->IsRunning());
    // The second line says that Build was run while another process was running. It is a warning
    // and not an error, since a refused build is the normal course of a first start.
    EXPECT_THAT(log.Lines(), ElementsAre("[GDDBuilder] user_data save start",
                                         "[GDDBuilder] 別の処理が実行中にBuildが実行されました"));
    EXPECT_EQ(Lines(LogLevel::Warning),
              std::vector<std::string>{"[GDDBuilder] 別の処理が実行中にBuildが実行されました"});

    gate.Open();
    ASSERT_TRUE(TickUntil([&] { return routine.IsDone(); }));
    EXPECT_THAT(log.Lines(),
                ElementsAre("[GDDBuilder] user_data save start", "[GDDBuilder] 別の処理が実行中にBuildが実行されました",
                            "[GDDBuilder] user_data save done"));
    EXPECT_EQ(data->GetUserDataInfo(), Defaults());
    // A finished save does not count as a load, so this stays false although the record and the
    // file now agree.
    EXPECT_FALSE(data->IsLoadCompleted());
    EXPECT_FALSE(data->IsRunning());
    // Exactly these values, in key order, indented, UTF-8 without a byte order mark.
    EXPECT_EQ(ReadText(SavePath()), kDefaultSaveText);
    // Listing the whole folder also shows that the save leaves no temporary file behind.
    EXPECT_THAT(FileNames(SaveFolder()), ElementsAre("user_data.json"));
}

TEST_F(UserDataTest, ABuildAfterTheFirstSaveReadsBackTheSameValues) {
    GDDUserData data;
    // The constructor's own save must end first, or the Build() below would be refused.
    ASSERT_TRUE(TickUntil([&] { return !data.IsRunning(); }));
    log.Clear();
    data.Build();
    ASSERT_TRUE(TickUntil([&] { return !data.IsRunning(); }));
    EXPECT_THAT(log.Lines(), ElementsAre("[GDDBuilder] user_data build start", "[GDDBuilder] user_data build done"));
    EXPECT_TRUE(data.IsLoadCompleted());
    EXPECT_EQ(data.GetUserDataInfo(), Defaults());
}

TEST_F(UserDataTest, TheRoutineLoadsAnExistingSaveFile) {
    // All three values are the opposite of, or different from, the defaults, so the checks below
    // cannot pass on a record that was never loaded.
    WriteText(SavePath(),
              "{\"consentPrivacyPolicyVersion\": 3, \"isTrackingEnable\": false,\n"
              " \"isDoNotSellMyInformation\": true}");
    ASSERT_TRUE(RunToEnd(GameDataUtility::CreateGDDInstance()));
    GDDUserData* data = GameDataUtility::GetUserData();
    EXPECT_THAT(log.Lines(), ElementsAre("[GDDBuilder] user_data build start", "[GDDBuilder] user_data build done"));
    EXPECT_TRUE(data->IsLoadCompleted());
    EXPECT_EQ(data->GetUserDataInfo(), Record(3, false, true));
    EXPECT_EQ(data->ConsentPrivacyPolicyVersion(), 3);
    EXPECT_FALSE(data->IsTrackingEnable());
    EXPECT_TRUE(data->IsDoNotSellMyInformation());
}

// Parsing starts from a zeroed record, not from the one in memory. For "{}" the result is
// therefore 0, false, false, although the object held -1, true, false just before the load.
TEST_F(UserDataTest, KeysMissingFromTheFileReadAsZeroNotAsTheResetDefaults) {
    struct Case {
        const char* text;
        UserDataInfo expected;
    };
    const Case cases[] = {
        {R"({"isTrackingEnable": true, "isDoNotSellMyInformation": true})", Record(0, true, true)},
        {R"({"consentPrivacyPolicyVersion": 2, "isDoNotSellMyInformation": false})", Record(2, false, false)},
        {"{}", Record(0, false, false)},
        // Keys the record lacks are ignored; whole numbers may carry a fraction; a BOM is skipped.
        {R"({"consentPrivacyPolicyVersion": 4.0, "extra": [1, {"x": null}], "isTrackingEnable": true})",
         Record(4, true, false)},
        {"\xEF\xBB\xBF{\"consentPrivacyPolicyVersion\": -1}", Record(-1, false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText(SavePath(), c.text);
        log.Clear();
        GDDUserData data;
        // When a file exists, the constructor starts nothing; the load waits for Build(). This is
        // why Build() is accepted here without ticking first.
        ASSERT_FALSE(data.IsRunning());
        data.Build();
        ASSERT_TRUE(TickUntil([&] { return !data.IsRunning(); }));
        EXPECT_THAT(Lines(LogLevel::Error), IsEmpty());
        EXPECT_TRUE(data.IsLoadCompleted());
        EXPECT_EQ(data.GetUserDataInfo(), c.expected);
    }
}

// Each case gives the text of a file and the exact reason expected in the log. Byte positions
// count from 1 and point at the byte where parsing failed: in "not json" the "n" could begin
// "null", so the "o" at byte 2 is the one reported. In the UTF-8 case, byte 8 opens a two-byte
// sequence and byte 9 does not continue it.
TEST_F(UserDataTest, ABrokenSaveFileIsKeptAsideWithOneErrorLineAndTheDefaultsStay) {
    struct Case {
        std::string text;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"", "the file is empty"},
        {"not json", "not valid JSON at byte 2"},
        {R"({"consentPrivacyPolicyVersion": 1, "isTrack)", "not valid JSON: the text ends early, at byte 43"},
        {R"({"consentPrivacyPolicyVersion": 1} trailing)", "not valid JSON at byte 38"},
        {R"({"isTrackingEnable": "yes"})", "field 'isTrackingEnable': expected true or false, got a string"},
        {R"({"consentPrivacyPolicyVersion": 99999999999})",
         "field 'consentPrivacyPolicyVersion': integer out of range"},
        {R"({"consentPrivacyPolicyVersion": 1e400})",
         "not valid JSON: the number at 'consentPrivacyPolicyVersion' is too large"},
        {R"({"consentPrivacyPolicyVersion": 1.5})",
         "field 'consentPrivacyPolicyVersion': expected an integer, got a number"},
        {std::string(40, '[') + std::string(40, ']'), "nested deeper than 32 levels"},
        {"{\"k\": \"\xC3\x28\"}", "not valid JSON: invalid UTF-8 at byte 9"},
        {"[1, 2]", "expected an object, got an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears the file that the previous case left under its new name; otherwise the folder
        // listing at the end of this case would hold two entries.
        fs::remove_all(SaveFolder());
        WriteText(SavePath(), c.text);
        log.Clear();
        GDDUserData data;
        data.SetTrackingEnable(false);  // what the record held before the load stays
        data.Build();
        ASSERT_TRUE(TickUntil([&] { return !data.IsRunning(); }));

        const std::vector<std::string> errors = Lines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // Dots in the path are escaped so that they match only themselves. The first group
        // captures the reason, the second the new file name, whose suffix is a UTC time with
        // milliseconds.
        const std::regex line("\\[GDDBuilder\\] " + std::regex_replace(SavePath().string(), std::regex("[.]"), "\\.") +
                              " can't be loaded: (.*); kept as (user_data\\.json\\.broken-\\d{8}T\\d{6}\\.\\d{3}Z)");
        std::smatch m;
        // The match results point into errors[0], so that string has to outlive every use of m
        // below.
        ASSERT_TRUE(std::regex_match(errors[0], m, line)) << errors[0];
        EXPECT_EQ(m[1].str(), c.reason);
        // A failed load logs its start and the error, but no "done" line.
        EXPECT_THAT(log.Lines(), ElementsAre("[GDDBuilder] user_data build start", errors[0]));
        // The version is still the default and tracking is still what the setter made it. Even a
        // file that breaks after a readable version of 1 changes no field, so a record is replaced
        // as a whole or not at all.
        EXPECT_EQ(data.GetUserDataInfo(), Record(-1, false, false));
        EXPECT_FALSE(data.IsLoadCompleted());
        // The broken file is kept, unchanged, under its new name; nothing is at the old one.
        EXPECT_FALSE(fs::exists(SavePath()));
        EXPECT_EQ(ReadText(SaveFolder() / m[2].str()), c.text);
        EXPECT_THAT(FileNames(SaveFolder()), ElementsAre(m[2].str()));
    }
}

// Warnings are given per key, not per repetition: isTrackingEnable appears three times and is
// reported once. The version goes from 1 to 5 and tracking from true through false to true, while
// the absent do-not-sell key reads as false.
TEST_F(UserDataTest, AKeyGivenTwiceGetsOneWarningLineAndTheLastValueCounts) {
    WriteText(SavePath(), R"({"consentPrivacyPolicyVersion": 1, "isTrackingEnable": true,
        "consentPrivacyPolicyVersion": 5, "isTrackingEnable": false, "isTrackingEnable": true})");
    GDDUserData data;
    data.Build();
    ASSERT_TRUE(TickUntil([&] { return !data.IsRunning(); }));
    const std::string file = SavePath().string();
    EXPECT_THAT(log.Lines(),
                ElementsAre("[GDDBuilder] user_data build start",
                            "[GDDBuilder] " + file +
                                ": key 'consentPrivacyPolicyVersion' is given more than once in the root object; the "
                                "last value counts",
                            "[GDDBuilder] " + file +
                                ": key 'isTrackingEnable' is given more than once in the root object; the last value "
                                "counts",
                            "[GDDBuilder] user_data build done"));
    EXPECT_EQ(Lines(LogLevel::Warning).size(), 2u);
    EXPECT_TRUE(data.IsLoadCompleted());
    EXPECT_EQ(data.GetUserDataInfo(), Record(5, true, false));
}

// A broken file is renamed during the load, so the next start finds no save file and takes the
// path of a first start.
TEST_F(UserDataTest, AfterABrokenFileTheNextStartWritesTheDefaultsBesideTheKeptFile) {
    WriteText(SavePath(), "{broken");
    ASSERT_TRUE(RunToEnd(GameDataUtility::CreateGDDInstance()));
    // The failed load still lets the routine end, and the game goes on with the defaults in
    // memory.
    EXPECT_EQ(GameDataUtility::GetUserData()->GetUserDataInfo(), Defaults());
    log.Clear();
    ASSERT_TRUE(RunToEnd(GameDataUtility::CreateGDDInstance()));
    EXPECT_THAT(log.Lines(),
                ElementsAre("[GDDBuilder] user_data save start", "[GDDBuilder] 別の処理が実行中にBuildが実行されました",
                            "[GDDBuilder] user_data save done"));
    EXPECT_EQ(ReadText(SavePath()), kDefaultSaveText);
    const auto names = FileNames(SaveFolder());
    ASSERT_EQ(names.size(), 2u);
    // The kept file is the second name because "user_data.json" is a prefix of it and so sorts
    // first.
    EXPECT_EQ(ReadText(SaveFolder() / names[1]), "{broken");
}

// The file was there when the object was set up but is gone when the worker opens it. The error
// carries the system's message and no "kept as" part, and a failed load does not write the
// defaults back.
TEST_F(UserDataTest, AFileGoneBeforeTheLoadIsAnErrorWithNothingToKeepAside) {
    GDDUserData data;
    ASSERT_TRUE(TickUntil([&] { return !data.IsRunning(); }));
    fs::remove(SavePath());
    log.Clear();
    data.Build();
    ASSERT_TRUE(TickUntil([&] { return !data.IsRunning(); }));
    EXPECT_THAT(log.Lines(), ElementsAre("[GDDBuilder] user_data build start",
                                         "[GDDBuilder] " + SavePath().string() +
                                             " can't be loaded: open: No such file or directory"));
    EXPECT_FALSE(data.IsLoadCompleted());
    EXPECT_THAT(FileNames(SaveFolder()), IsEmpty());
}

// One object does one job at a time. A request that comes meanwhile is dropped with a warning, so
// a caller that needs it has to ask again once IsRunning() is false.
TEST_F(UserDataTest, RequestsWhileALoadOrSaveRunsAreRefusedAndNotQueued) {
    WriteText(SavePath(), R"({"consentPrivacyPolicyVersion": 5})");
    GDDUserData data;
    gate.Close();
    data.Build();
    // Waits until the worker has really reached the gate, so both requests below arrive in the
    // middle of the load.
    ASSERT_TRUE(gate.WaitForHeld());
    data.Save();
    data.Build();
    EXPECT_THAT(log.Lines(),
                ElementsAre("[GDDBuilder] user_data build start", "[GDDBuilder] 別の処理が実行中にSaveが実行されました",
                            "[GDDBuilder] 別の処理が実行中にBuildが実行されました"));
    gate.Open();
    ASSERT_TRUE(TickUntil([&] { return !data.IsRunning(); }));
    // A few more frames give a wrongly queued request the chance to start and show up in the log.
    Tick(3);
    // Four lines in all: the start, the two refusals and the end of the load.
    EXPECT_EQ(log.Lines().size(), 4u);  // the refused requests did not run later
    EXPECT_EQ(log.Lines().back(), "[GDDBuilder] user_data build done");
    EXPECT_EQ(ReadText(SavePath()), R"({"consentPrivacyPolicyVersion": 5})");

    // A save that runs refuses another save; the file keeps its content until a save succeeds.
    data.SetDoNotSellMyInformation(true);
    gate.Close();
    log.Clear();
    data.Save();
    ASSERT_TRUE(gate.WaitForHeld());
    data.Save();
    EXPECT_THAT(log.Lines(), ElementsAre("[GDDBuilder] user_data save start",
                                         "[GDDBuilder] 別の処理が実行中にSaveが実行されました"));
    // The worker is held before it writes, so the old text must still be there, byte for byte.
    EXPECT_EQ(ReadText(SavePath()), R"({"consentPrivacyPolicyVersion": 5})");
    gate.Open();
    ASSERT_TRUE(TickUntil([&] { return !data.IsRunning(); }));
    // The version 5 comes from the load, tracking is false because the file lacked that key, and
    // do-not-sell comes from the setter.
    EXPECT_EQ(Game::GDDUserData::ParseRecord(ReadText(SavePath())), Record(5, false, true));
}

TEST_F(UserDataTest, SettersChangeOnlyMemoryUntilSaveAndTheSaveReadsTheRecordOnTheWorker) {
    ASSERT_TRUE(RunToEnd(GameDataUtility::CreateGDDInstance()));
    GDDUserData* data = GameDataUtility::GetUserData();
    data->SetTrackingEnable(false);
    data->SetDoNotSellMyInformation(true);
    EXPECT_EQ(ReadText(SavePath()), kDefaultSaveText);

    // The next start reads the old values.
    ASSERT_TRUE(RunToEnd(GameDataUtility::CreateGDDInstance()));
    // The values set above were never saved, so running the routine again drops them.
    EXPECT_EQ(GameDataUtility::GetUserData()->GetUserDataInfo(), Defaults());

    // A change made after Save() but before the worker reads the record is saved too.
    data = GameDataUtility::GetUserData();
    gate.Close();
    data->Save();
    ASSERT_TRUE(gate.WaitForHeld());
    // The worker has started but not yet read the record, so this change gets into the file. Had
    // Save() copied the record when called, the file would say true here.
    data->SetTrackingEnable(false);
    gate.Open();
    ASSERT_TRUE(TickUntil([&] { return !data->IsRunning(); }));
    EXPECT_EQ(ReadText(SavePath()),
              "{\n"
              "    \"consentPrivacyPolicyVersion\": -1,\n"
              "    \"isTrackingEnable\": false,\n"
              "    \"isDoNotSellMyInformation\": false\n"
              "}");
}

// Alternates saves and loads while the main thread reads and writes the same record on every
// frame. The two flags are not checked, as a load may replace them at any moment; the version is
// -1 both in memory and in the file, so any other value would mean a damaged record.
TEST_F(UserDataTest, TheMainThreadMayUseTheRecordWhileTheWorkerReadsAndReplacesIt) {
    GDDUserData data;
    ASSERT_TRUE(TickUntil([&] { return !data.IsRunning(); }));
    for (int i = 0; i < 40; ++i) {
        if (i % 2 == 0) {
            data.Save();
        } else {
            data.Build();
        }
        while (data.IsRunning()) {
            data.SetTrackingEnable(i % 3 == 0);
            data.SetDoNotSellMyInformation(i % 4 == 0);
            EXPECT_EQ(data.GetUserDataInfo().consentPrivacyPolicyVersion, -1);
            Tick();
        }
    }
    EXPECT_THAT(Lines(LogLevel::Error), IsEmpty());
    // The constructor's save gives a start and a done line, and so does each of the 40 rounds: 2 +
    // 80 = 82. A refused or failed request would change the sum or the error list.
    EXPECT_EQ(log.Lines().size(), 2u + 40u * 2u);
    EXPECT_EQ(Game::GDDUserData::ParseRecord(ReadText(SavePath())).consentPrivacyPolicyVersion, -1);
}

TEST_F(UserDataTest, ASaveThatFailsKeepsTheOldFileAndStops) {
    GDDUserData data;
    ASSERT_TRUE(TickUntil([&] { return !data.IsRunning(); }));
    // A non-empty folder where the file should be: the new file cannot be renamed over it.
    fs::remove(SavePath());
    // Writing a file below the save path turns that path into a folder with content, which a
    // rename cannot replace.
    WriteText(SavePath() / "keep", "old");
    log.Clear();
    data.SetTrackingEnable(false);
    data.Save();
    ASSERT_TRUE(TickUntil([&] { return !data.IsRunning(); }));
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[GDDBuilder] user_data save start");
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{lines[1]});
    // Finding the prefix at position 0 is a starts-with test. The system's own wording after
    // "rename: " is left open.
    EXPECT_EQ(lines[1].rfind("[GDDBuilder] " + SavePath().string() + " can't be saved: rename: ", 0), 0u) << lines[1];
    EXPECT_EQ(ReadText(SavePath() / "keep"), "old");
    EXPECT_THAT(FileNames(SaveFolder()), ElementsAre("user_data.json"));  // no temporary file left
}

// Deletion works on the disk alone: the folder, the values in memory and the load flag stay as
// they were.
TEST_F(UserDataTest, DeleteDataFileRemovesOnlyTheFile) {
    {
        // No folder, no file: nothing happens.
        GDDUserData data;
        ASSERT_TRUE(TickUntil([&] { return !data.IsRunning(); }));
        fs::remove_all(SaveFolder());
        data.DeleteDataFile();
        EXPECT_FALSE(fs::exists(SaveFolder()));
    }
    GDDUserData data;
    ASSERT_TRUE(TickUntil([&] { return !data.IsRunning(); }));
    // Loads once, so that IsLoadCompleted() is true before the deletion and can be seen to survive
    // it.
    data.Build();
    ASSERT_TRUE(TickUntil([&] { return !data.IsRunning(); }));
    data.SetTrackingEnable(false);
    data.DeleteDataFile();
    EXPECT_FALSE(fs::exists(SavePath()));
    EXPECT_TRUE(fs::is_directory(SaveFolder()));
    EXPECT_TRUE(data.IsLoadCompleted());
    EXPECT_FALSE(data.IsTrackingEnable());
    data.DeleteDataFile();  // no file: nothing

    log.Clear();
    // A new object finds no file and writes the defaults, not the changed value that the first
    // object still holds.
    GDDUserData next;
    ASSERT_TRUE(TickUntil([&] { return !next.IsRunning(); }));
    EXPECT_THAT(log.Lines(), ElementsAre("[GDDBuilder] user_data save start", "[GDDBuilder] user_data save done"));
    EXPECT_EQ(ReadText(SavePath()), kDefaultSaveText);
}

TEST_F(UserDataTest, WithoutAWritableFolderTheBuilderStaysUninitialisedAndTouchesNoFile) {
    // An empty path lifts the folder override, so the environment variables decide. They have to
    // be unset as well before no folder is left.
    engine::DataFolders::SetWritableOverride({});
    const char* keepEnv = std::getenv("SKILLET_DATA_DIR");
    // The values are copied into strings because a pointer from getenv may no longer be valid once
    // the variable is unset.
    const std::string saved = keepEnv ? keepEnv : "";
    const char* keepHome = std::getenv("HOME");
    const std::string savedHome = keepHome ? keepHome : "";
    const char* keepXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = keepXdg ? keepXdg : "";
    ::unsetenv("SKILLET_DATA_DIR");
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    {
        // The constructor logs the missing folder, and then each request is refused with its own
        // line saying that it was run in an uninitialised state. The record still holds usable
        // defaults.
        GDDUserData data;
        data.Build();
        data.Save();
        EXPECT_FALSE(data.IsInitialized());
        EXPECT_EQ(data.GetUserDataInfo(), Defaults());
        EXPECT_THAT(log.Lines(),
                    ElementsAre("[DataFolders] No writable data folder: set SKILLET_DATA_DIR, XDG_DATA_HOME or HOME",
                                "[GDDBuilder] 未初期化状態でBuildが実行されました",
                                "[GDDBuilder] 未初期化状態でSaveが実行されました"));
    }
    // The environment belongs to the whole process, so later tests would run without these folders
    // if the values were not put back.
    if (!saved.empty()) ::setenv("SKILLET_DATA_DIR", saved.c_str(), 1);
    if (!savedHome.empty()) ::setenv("HOME", savedHome.c_str(), 1);
    if (!savedXdg.empty()) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

// The new version number comes from the game definitions. Without them the call logs one line and
// leaves the version at -1.
TEST_F(UserDataTest, UpdateConsentNeedsTheGameDefinitions) {
    GDDUserData data;
    ASSERT_TRUE(TickUntil([&] { return !data.IsRunning(); }));
    log.Clear();
    data.UpdateConsentPrivacyPolicyVersion();
    EXPECT_EQ(data.ConsentPrivacyPolicyVersion(), -1);
    EXPECT_THAT(log.Lines(),
                ElementsAre("[GDDUserData] UpdateConsentPrivacyPolicyVersion needs a loaded SerializeGameDef"));
}

// Base-class behaviour with records other than the consent record.
struct Row {
    int32_t id = 0;
    // Names the JSON key and the member it maps to; a list of rows is written from this.
    static constexpr auto JsonFields() { return engine::JsonFieldList(engine::JsonField("id", &Row::id)); }
};

// A builder with a file name of its own and a record that is either a list or missing altogether.
class ListData final : public Game::GDDBuilder {
public:
    // Initialize() is called here and not by the base class, because it needs FileName(), which
    // only works once this class and m_name are built. It may start a save right away.
    explicit ListData(std::string name, bool withList) : m_name(std::move(name)), m_withList(withList) { Initialize(); }
    // The worker calls GDDDataList(), which reads m_withList. It has to end here, while the
    // members and the override still exist; the base destructor would be too late.
    ~ListData() override { WaitForWorker(); }
    std::string FileName() const override { return m_name; }

protected:
    std::unique_ptr<Game::SaveRecord> GDDDataList() const override {
        if (!m_withList) return nullptr;
        return Game::MakeSaveRecord(std::vector<Row>{{1}, {2}});
    }

private:
    std::string m_name;
    bool m_withList;
};

// Two builders save side by side, as the refusal of a second job applies per object. A null record
// gives a file of zero bytes, which is not the same as an empty array, and a list becomes the root
// array with no object around it.
TEST_F(UserDataTest, ASaveWithoutARecordWritesAnEmptyFileAndAListRecordWritesItsArray) {
    ListData empty("empty_data", false);
    ListData list("list_data", true);
    ASSERT_TRUE(TickUntil([&] { return !empty.IsRunning() && !list.IsRunning(); }));
    ASSERT_TRUE(fs::exists(SaveFolder() / "empty_data.json"));
    EXPECT_EQ(fs::file_size(SaveFolder() / "empty_data.json"), 0u);
    EXPECT_EQ(ReadText(SaveFolder() / "list_data.json"),
              "[\n    {\n        \"id\": 1\n    },\n    {\n        \"id\": 2\n    }\n]");
}

// Seen from the writable folder, "Save/../../escape.json" goes into Save, back out and then one
// level above, so it would land beside that folder. The name is refused before any folder is
// created, and no save starts.
TEST_F(UserDataTest, AFileNameThatLeavesTheFolderIsRefused) {
    ListData bad("../../escape", true);
    EXPECT_FALSE(bad.IsInitialized());
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_THAT(log.Lines(), ElementsAre(::testing::StartsWith("[GDDBuilder] 'Save/../../escape.json' can't be used")));
    EXPECT_FALSE(fs::exists(root / "write"));
}

}  // namespace
}  // namespace gamedata_test
