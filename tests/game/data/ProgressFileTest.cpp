// The player's progress file: reading every kind of file, what a result and a finished stage
// change and write, and a write cut off before it is in place.

#include "game/data/DataTestSupport.h"
#include "game/data/ProgressFile.h"

#include <gmock/gmock.h>

namespace {

namespace fs = std::filesystem;
using Game::Progress;
using Game::ProgressFile;
using Game::ProgressInfo;

// Runs on the fixture's temporary folders, so the progress file lies in the same Save folder as
// the user data.
class ProgressFileTest : public gamedata_test::DataFolderTest {
protected:
    fs::path ProgressPath() const { return SaveFolder() / "progress.json"; }
};

// Only "version" is required: a missing "stagesFinished" counts as 0 and missing "bests" as an
// empty list. Any fault discards the whole file, even its good entries: with bests [{"stageId": 0,
// "score": 1}, 7] the score of stage 0 is dropped as well.
TEST_F(ProgressFileTest, EveryFileGivesItsProgressOrStageOneWithOneLine) {
    const ProgressInfo none;
    // The first file with text lists stage 2 before stage 0 and must still compare equal to this,
    // so the order of entries in the file does not matter.
    const ProgressInfo some{.stagesFinished = 3, .bests = {{0, 1250}, {2, -40}}};
    struct Case {
        const char* text;  // null: no file
        ProgressInfo info;
        const char* line;  // the one line's start; null: no line
    };
    // The broken files each fail one check. 2147483648 is one more than an int32_t holds, and the
    // index in a message counts from 0, so "bests"[1] is the second entry.
    const Case cases[] = {
        {nullptr, none, "[ProgressFile] no Save/progress.json yet: from stage 1"},
        {R"({"version": 1, "stagesFinished": 3, "bests": [{"stageId": 2, "score": -40}, {"stageId": 0, "score": 1250}]})",
         some, nullptr},
        {R"({"version": 1, "stagesFinished": 3})", {.stagesFinished = 3, .bests = {}}, nullptr},
        {R"({"version": 1, "bests": [{"stageId": 0, "score": 1250}]})",
         {.stagesFinished = 0, .bests = {{0, 1250}}},
         nullptr},
        {R"({"version": 1})", none, nullptr},
        {R"({"version": 2, "stagesFinished": 3})", none,
         "[ProgressFile] Save/progress.json is broken (\"version\" is 2, not 1): from stage 1"},
        {R"({"stagesFinished": 3})", none,
         "[ProgressFile] Save/progress.json is broken (no \"version\"): from stage 1"},
        {R"({"version": 1, "stagesFinished": -1})", none,
         "[ProgressFile] Save/progress.json is broken (\"stagesFinished\" is below 0): from stage 1"},
        {R"({"version": 1, "stagesFinished": 2147483648})", none,
         "[ProgressFile] Save/progress.json is broken (\"stagesFinished\" is out of range): from stage 1"},
        {R"({"version": 1, "stagesFinished": "3"})", none,
         "[ProgressFile] Save/progress.json is broken (\"stagesFinished\" is not a whole number): from stage 1"},
        {R"({"version": 1, "bests": {"0": 5}})", none,
         "[ProgressFile] Save/progress.json is broken (\"bests\" is not a list): from stage 1"},
        {R"({"version": 1, "bests": [{"stageId": 0}]})", none,
         "[ProgressFile] Save/progress.json is broken (\"bests\"[0]: no \"score\"): from stage 1"},
        {R"({"version": 1, "bests": [{"stageId": 0, "score": 1}, 7]})", none,
         "[ProgressFile] Save/progress.json is broken (\"bests\"[1]: not an object): from stage 1"},
        {R"({"version": 1, "bests": [{"stageId": 4, "score": 1}, {"stageId": 4, "score": 9}]})", none,
         "[ProgressFile] Save/progress.json is broken (\"bests\"[1]: stageId 4 given twice): from stage 1"},
        {"[1]", none, "[ProgressFile] Save/progress.json is broken (not a JSON object): from stage 1"},
        {"{\"version\": 1, ", none, "[ProgressFile] Save/progress.json is broken ("},  // the parser's reason
    };
    for (const Case& c : cases) {
        std::error_code ec;
        // Clears away the previous case's file, so a case without text finds none wherever it
        // stands in the table.
        fs::remove(ProgressPath(), ec);
        if (c.text) gamedata_test::WriteText(ProgressPath(), c.text);
        // No case expects these values, so a load that left the old progress in memory would fail
        // the comparison. Set changes memory only; the case without a file relies on that.
        Progress::Set({.stagesFinished = 99, .bests = {{7, 7}}});
        log.Clear();
        ProgressFile::Load();
        // A null pointer must not become a string, so the case without a file gets a label of its
        // own.
        const std::string label = c.text ? c.text : "(no file)";
        EXPECT_EQ(Progress::Get(), c.info) << label;
        // The stage number counts from 1: 3 finished stages give stage 4, and a rejected file
        // gives stage 1.
        EXPECT_EQ(Progress::StageNumber(), c.info.stagesFinished + 1) << label;
        const auto lines = log.Lines();
        if (c.line) {
            ASSERT_EQ(lines.size(), 1u) << label;
            // Searching back from position 0 can match only there, so this tests for a prefix. The
            // last case needs that, as its line goes on with the parser's own words.
            EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << label << ": " << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << label;
        }
        // A broken file stays as it was until the next change is saved.
        if (c.text) {
            EXPECT_EQ(gamedata_test::ReadText(ProgressPath()), c.text) << label;
        }
    }
}

// Something exists at the path but cannot be read as a file, which has its own message, apart from
// the missing and the broken file. The 5 finished stages set before, stage 6, must give way to
// stage 1.
TEST_F(ProgressFileTest, AFolderInThePlaceOfTheFileGivesOneLineAndStageOne) {
    fs::create_directories(ProgressPath());
    Progress::Set({.stagesFinished = 5, .bests = {}});
    ProgressFile::Load();
    EXPECT_EQ(Progress::StageNumber(), 1);
    EXPECT_THAT(log.Lines(),
                ::testing::ElementsAre(::testing::StartsWith("[ProgressFile] Save/progress.json cannot be read (")));
}

TEST_F(ProgressFileTest, ResultsKeepTheBestPerStageAndEveryChangeIsWritten) {
    // Starts from empty progress. The log is not cleared afterwards and the last check wants no
    // warnings, so the line about the missing file must be logged at another level.
    ProgressFile::Load();  // no file yet
    struct Step {
        int32_t stageId;
        int32_t score;
        bool newBest;
        std::optional<int32_t> best;  // of that stage afterwards
    };
    // The steps build on each other. An equal score is no new best (300 after 300), and a stage
    // without a result is not treated as having 0, or -20 could not become the first best of stage
    // 1. The last step returns to stage 0 to show that stage 1 left its 301 alone.
    const Step steps[] = {
        {0, 300, true, 300},  // the first result is a best
        {0, 200, false, 300}, {0, 300, false, 300},
        {0, 301, true, 301},  {1, -20, true, -20},  // burnt corn can take a score below 0
        {1, -25, false, -20}, {0, 100, false, 301},
    };
    for (const Step& s : steps) {
        const std::string label = std::to_string(s.stageId) + ": " + std::to_string(s.score);
        // Before the first step there is no file and this is empty. That step is a new best, so
        // the text is not compared.
        const std::string before = gamedata_test::ReadText(ProgressPath());
        EXPECT_EQ(Progress::Record(s.stageId, s.score), s.newBest) << label;
        EXPECT_EQ(Progress::Best(s.stageId), s.best) << label;
        if (!s.newBest) {
            EXPECT_EQ(gamedata_test::ReadText(ProgressPath()), before) << label;
        }
    }
    // A stage never played has no best at all, which differs from a best of 0.
    EXPECT_EQ(Progress::Best(2), std::nullopt);
    // Recording results does not move the player on; only the two finished stages below do, from
    // stage 1 to 3.
    EXPECT_EQ(Progress::StageNumber(), 1);
    Progress::StageFinished();
    Progress::StageFinished();
    EXPECT_EQ(Progress::StageNumber(), 3);

    // No save is called for in this test: the changes themselves wrote the file. The exact text
    // fixes the layout, the entries by ascending stage id and the closing line break.
    EXPECT_EQ(gamedata_test::ReadText(ProgressPath()),
              "{\n  \"version\": 1,\n  \"stagesFinished\": 2,\n  \"bests\": [\n"
              "    {\n      \"stageId\": 0,\n      \"score\": 301\n    },\n"
              "    {\n      \"stageId\": 1,\n      \"score\": -20\n    }\n  ]\n}\n");
    // The next start reads what was written; the user data is never written.
    const ProgressInfo written = Progress::Get();
    // Empties the memory without touching the file, so the equality below can come only from what
    // Load reads.
    Progress::Set({});
    ProgressFile::Load();
    EXPECT_EQ(Progress::Get(), written);
    EXPECT_FALSE(fs::exists(SavePath()));
    EXPECT_TRUE(Lines(engine::LogLevel::Warning).empty());
}

// The machine's files, but a replacing write stops after half of its bytes went to a file beside
// the target, before the rename, as a kill there would leave it; `cut` switches that on.
class CutWrites final : public engine::FileSystem {
public:
    explicit CutWrites(engine::FileSystem& files) : m_files(files) {}
    // Off at first, so a test can put a whole file in place before the cuts begin.
    bool cut = false;
    int cutWrites = 0;

    engine::FileResult WriteAtomically(const fs::path& path, std::span<const uint8_t> bytes) override {
        if (!cut) return m_files.WriteAtomically(path, bytes);
        ++cutWrites;
        // The name is the target's with an ending added, so the half file lands in the same folder
        // and the target itself is not touched.
        const fs::path temp = path.string() + ".tmp-cut";
        // The half is rounded down: 101 bytes leave 50. The result is dropped because the caller
        // is told of a failure either way.
        m_files.WriteAtomically(temp, bytes.first(bytes.size() / 2));
        return engine::FileResult::Failure("rename: Input/output error");
    }
    engine::FileResult ReadAsset(const fs::path& root, std::string_view address) override {
        return m_files.ReadAsset(root, address);
    }
    engine::FileType AssetType(const fs::path& root, std::string_view address) override {
        return m_files.AssetType(root, address);
    }
    engine::FileResult ReadFile(const fs::path& path, size_t maxBytes) override {
        return m_files.ReadFile(path, maxBytes);
    }
    void RemoveStaleTemporaries(const fs::path& path) override { m_files.RemoveStaleTemporaries(path); }
    engine::FileType TypeOf(const fs::path& path) override { return m_files.TypeOf(path); }
    engine::FileResult MakeFolders(const fs::path& folder) override { return m_files.MakeFolders(folder); }
    engine::FileResult Rename(const fs::path& from, const fs::path& to) override { return m_files.Rename(from, to); }
    engine::FileResult Remove(const fs::path& path) override { return m_files.Remove(path); }

private:
    // Not owned: the wrapped files must outlive this object.
    engine::FileSystem& m_files;
};

TEST(ProgressFileCutTest, AWriteCutOffLosesNothingWrittenBefore) {
    const test::TempFolder tmp("progresscut");
    engine::ScopedLogCapture log;
    engine::Log::SetConsoleEnabled(false);
    platform::HeadlessPlatform headless;
    // The worlds reach the disk through this object, so it and the platform it wraps are declared
    // before them and outlive both.
    CutWrites files(headless.files);
    engine::Platform ports = headless.Ports();
    ports.files = &files;
    const fs::path file = tmp.path() / "Save" / "progress.json";
    const ProgressInfo before{.stagesFinished = 4, .bests = {{0, 900}, {1, 450}}};
    {
        // Each world stands for one run of the game. The scope ends this one before the next
        // begins, so only the disk carries progress across.
        engine::World world(ports);
        const engine::WorldScope current(world);
        engine::DataFolders::SetWritableOverride(tmp.path());
        Progress::Set(before);
        // Puts a whole record on disk while writes still pass through; the later checks compare
        // against it.
        ASSERT_TRUE(ProgressFile::Save());
        const std::string written = gamedata_test::ReadText(file);

        // Every kind of change, each cut off: the game goes on with it in memory.
        files.cut = true;
        log.Clear();
        // 1000 beats the 900 on record. True means a new best, not a successful write, so it is
        // returned although the write fails.
        EXPECT_TRUE(Progress::Record(0, 1000));
        Progress::StageFinished();
        EXPECT_TRUE(Progress::Record(5, 10));
        // Three changes make three attempts: a failed write is not repeated by itself. The 4
        // stages from before plus one finished make 5, hence stage 6.
        EXPECT_EQ(files.cutWrites, 3);
        EXPECT_EQ(Progress::StageNumber(), 6);
        EXPECT_EQ(Progress::Best(0), 1000);
        EXPECT_EQ(log.Sink().Lines(engine::LogLevel::Error),
                  std::vector<std::string>(
                      3, "[ProgressFile] Save/progress.json cannot be written: rename: Input/output error"));
        EXPECT_EQ(gamedata_test::ReadText(file), written);
    }
    {
        // The next start reads the last whole record, and its first change writes all it knows.
        engine::World world(ports);
        const engine::WorldScope current(world);
        engine::DataFolders::SetWritableOverride(tmp.path());
        files.cut = false;
        log.Clear();
        ProgressFile::Load();
        // The half file still lies beside the target and must be neither read nor reported. The
        // 1000 for stage 0 lived only in the first world's memory, so 900 is back.
        EXPECT_EQ(Progress::Get(), before);
        EXPECT_TRUE(log.Lines().empty());
        Progress::StageFinished();
        // One more finished stage turns 4 into 5, and both bests are written along with it
        // although neither changed.
        EXPECT_EQ(ProgressFile::FromText(gamedata_test::ReadText(file)),
                  (ProgressInfo{.stagesFinished = 5, .bests = {{0, 900}, {1, 450}}}));
    }
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
