/*
 * Checks where the app may write its data and how read-only data is fetched. The first half steers
 * the choice of writable folder through environment variables, the app identity and an explicit
 * override, then creates the folder and resolves paths inside it. The second half sends web
 * requests against files in a temporary asset root and ticks the world, since a request finishes
 * on a later frame than the one that sent it. Environment, identity and asset root are
 * process-wide state, so the fixtures set them before each test body.
 */
#include "engine/assets/Assets.h"
#include "engine/assets/DataFolders.h"
#include "engine/assets/WebRequest.h"
#include "engine/assets/internal/JsonAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "platform/headless/LocalFileSystem.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <optional>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Sets an environment variable for the test's lifetime, and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied before the change, because setenv
    // or unsetenv may invalidate the pointer getenv returned.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // A variable that was set to an empty string comes back as empty rather than unset, since the
    // optional tells the two apart. Nested instances for one name unwind in reverse order, each
    // restoring what it found.
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    // Kept as a pointer, so the name must outlive the object; the tests pass string literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

class WritableFolderTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the three variables already have their test values
    // here.
    void SetUp() override { Application::SetIdentity({"Test Run", "test-run", "TEST_RUN_DATA_DIR"}); }
    void TearDown() override { Application::SetIdentity({}); }
    World world;  // holds the folder set by the option
    test::TempFolder tmp;
    platform::LocalFileSystem files;
    // Unset, like XDG_DATA_HOME below, so that the machine's own settings can't change the
    // expected paths. HOME gets a fixed value for the same reason.
    ScopedEnv env{"TEST_RUN_DATA_DIR", nullptr};
    ScopedEnv xdg{"XDG_DATA_HOME", nullptr};
    ScopedEnv home{"HOME", "/home/player"};
};

// Climbs from the weakest source to the strongest and leaves the weaker ones set, so each expected
// path also proves precedence.
TEST_F(WritableFolderTest, OptionThenVariableThenXdgThenHome) {
    EXPECT_EQ(DataFolders::Writable(), "/home/player/.local/share/test-run");
    {
        ScopedEnv relativeXdg{"XDG_DATA_HOME", "relative/share"};  // not absolute: ignored
        EXPECT_EQ(DataFolders::Writable(), "/home/player/.local/share/test-run");
    }
    // This and envSet last to the end of the test, so the later checks run with several sources
    // present at once.
    ScopedEnv xdgSet{"XDG_DATA_HOME", "/xdg/share"};
    EXPECT_EQ(DataFolders::Writable(), "/xdg/share/test-run");
    // The temporary path lives until the end of this declaration, which is enough because setenv
    // copies the value. Unlike the XDG folder, this one is used as it is, without the app's folder
    // name added.
    ScopedEnv envSet{"TEST_RUN_DATA_DIR", (tmp.path() / "from-env").c_str()};
    EXPECT_EQ(DataFolders::Writable(), tmp.path() / "from-env");
    DataFolders::SetWritableOverride(tmp.path() / "from-option");
    EXPECT_EQ(DataFolders::Writable(), tmp.path() / "from-option");
    // An empty path clears the override, and the choice falls back to the variable.
    DataFolders::SetWritableOverride({});
    EXPECT_EQ(DataFolders::Writable(), tmp.path() / "from-env");
}

TEST_F(WritableFolderTest, WithoutAFolderNameFromTheAppOnlyTheOptionGivesAFolder) {
    ScopedLogCapture log;
    Log::SetConsoleEnabled(false);
    // HOME still holds a usable path, so it is the folder name alone that rules out a result:
    // empty, a parent step, or more than one path component.
    for (const char* name : {"", "..", "a/b"}) {
        Application::SetIdentity({"Test Run", name, ""});
        log.Clear();
        EXPECT_TRUE(DataFolders::Writable().empty()) << name;
        EXPECT_THAT(log.Lines(), ElementsAre("[DataFolders] No writable data folder: the app gives no usable folder "
                                             "name ('" +
                                             std::string(name) + "')"));
    }
    // The identity still has the unusable name 'a/b' from the last round; the override doesn't
    // need a name.
    DataFolders::SetWritableOverride(tmp.path() / "from-option");
    EXPECT_EQ(DataFolders::Writable(), tmp.path() / "from-option");
    Log::SetConsoleEnabled(true);
}

TEST_F(WritableFolderTest, CreatedOnDemandAndResolvedSafely) {
    ScopedLogCapture log;
    Log::SetConsoleEnabled(false);
    // Two levels that don't exist yet, so EnsureWritable has to make the parent as well.
    const auto folder = tmp.path() / "deep" / "data";
    DataFolders::SetWritableOverride(folder);
    EXPECT_FALSE(std::filesystem::exists(folder));
    auto save = DataFolders::ResolveWritable("Save/user_data.json");
    ASSERT_TRUE(save);
    // The expected path is canonical too, as the temporary folder may itself be reached through a
    // link. The weak form accepts a folder that doesn't exist yet.
    EXPECT_EQ(*save, std::filesystem::weakly_canonical(folder) / "Save" / "user_data.json");
    EXPECT_FALSE(std::filesystem::exists(folder));  // resolving creates nothing
    ASSERT_TRUE(DataFolders::EnsureWritable(files));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(DataFolders::EnsureWritable(files));  // already there

    // A link in the folder that leads out of it.
    std::filesystem::create_directory_symlink(tmp.path(), folder / "escape");
    // The first three are refused for their spelling: a parent step, an absolute path, a
    // backslash. The last looks harmless as text and is caught only by following the link.
    for (const char* bad : {"../x.json", "/etc/passwd", "Save\\x.json", "escape/x.json"}) {
        log.Clear();
        EXPECT_FALSE(DataFolders::ResolveWritable(bad)) << bad;
        ASSERT_EQ(log.Lines().size(), 1u) << bad;
        EXPECT_THAT(log.Lines()[0], HasSubstr(std::string("[DataFolders] '") + bad + "' can't be used"));
    }
    Log::SetConsoleEnabled(true);
}

TEST_F(WritableFolderTest, AFileInTheWayIsReported) {
    ScopedLogCapture log;
    Log::SetConsoleEnabled(false);
    // A plain file stands where the parent folder should be, so no directory can be made below it.
    tmp.Write("blocker", "x");
    DataFolders::SetWritableOverride(tmp.path() / "blocker" / "data");
    EXPECT_FALSE(DataFolders::EnsureWritable(files));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("[DataFolders] The writable data folder "));
    Log::SetConsoleEnabled(true);
}

// --- read-only data through web requests ---

class WebRequestTest : public test::WorldTest {
protected:
    // outside.txt really exists next to Data, so a refused request for it fails because of its
    // location and not because the file is absent.
    void SetUp() override {
        assets.Write("Data/GameData/stage_data.json", R"({"_SerializeList":[{"stageId":0,"mapId":3}]})");
        assets.Write("outside.txt", "not data");
        Assets::SetRoot(assets.path());
    }
    test::TempFolder assets;
};

TEST_F(WebRequestTest, ReadsRelativeAndFullLocationsOnALaterFrame) {
    // A full location is accepted when it lies under the data root; the relative one is taken from
    // that same root.
    const std::string full = Assets::Loader().dataRoot().string() + "/GameData/stage_data.json";
    EXPECT_EQ(Assets::Loader().dataRoot(), assets.path() / "Data");
    WebRequest rel = WebRequest::Get("GameData/stage_data.json");
    WebRequest abs = WebRequest::Get(full);
    EXPECT_FALSE(rel.IsSent());
    rel.Send();
    abs.Send();
    uint64_t doneFrame = 0;
    // The callback is added after Send but before the tick that finishes the request. 999 marks a
    // failure, so the check for frame 1 covers both success and timing.
    rel.Completed([&](const WebRequest& r) { doneFrame = r.IsSuccess() ? Time::frameCount() : 999; });
    EXPECT_FALSE(rel.IsDone());
    EXPECT_FALSE(abs.IsDone());
    Tick(1);
    EXPECT_EQ(doneFrame, 1u);
    // The braces copy both requests, so the copies must give access to the results too.
    for (const WebRequest& r : {rel, abs}) {
        ASSERT_TRUE(r.IsDone());
        EXPECT_TRUE(r.IsSuccess()) << r.Location();
        EXPECT_EQ(r.Text(), R"({"_SerializeList":[{"stageId":0,"mapId":3}]})");
        EXPECT_EQ(r.Bytes().size(), r.Text().size());
        EXPECT_EQ(r.Error(), "");
    }
    EXPECT_THAT(log.Lines(), ElementsAre());
}

TEST_F(WebRequestTest, UnsafeOrMissingLocationsFailWithOneErrorLine) {
    const std::string dataRoot = Assets::Loader().dataRoot().string();
    struct Case {
        std::string location;
        std::string reason;
    };
    // The second location starts with the accepted data root and still fails, as '..' is refused
    // even there. The third is absolute but outside the root, so it is treated as a path that
    // should have been relative.
    const std::vector<Case> cases = {
        {"../outside.txt", "the path contains '..'"},
        {dataRoot + "/../outside.txt", "the path contains '..'"},
        {(assets.path() / "outside.txt").string(), "the path must be relative"},
        {"GameData\\stage_data.json", "the path contains a backslash"},
        {"GameData/missing.json", "no such file in " + dataRoot},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that ElementsAre proves exactly one line per failure.
        log.Clear();
        WebRequest r = WebRequest::Get(c.location);
        r.Send();
        Tick(1);
        ASSERT_TRUE(r.IsDone()) << c.location;
        EXPECT_FALSE(r.IsSuccess());
        EXPECT_EQ(r.Text(), "");
        EXPECT_EQ(r.Error(), c.reason) << c.location;
        EXPECT_THAT(log.Lines(), ElementsAre("[WebRequest] '" + c.location + "' couldn't be read: " + c.reason));
    }
}

}  // namespace

namespace {

// The repository's own catalogue: the stage table is reachable both ways.
class RepositoryAssetsTest : public test::WorldTest {};

TEST_F(RepositoryAssetsTest, StageTableReadsThroughBothLoaders) {
    Assets::SetRoot(std::filesystem::path(SKILLET_SOURCE_DIR) / "assets");
    // Web request locations start at the Data folder, while asset addresses start at the root
    // above it, hence the extra 'Data/' in the address below.
    WebRequest req = WebRequest::Get("GameData/stage_data.json");
    req.Send();
    auto json = Assets::LoadAsync<JsonAsset>("Data/GameData/stage_data.json");
    Tick(1);
    ASSERT_TRUE(req.IsSuccess()) << req.Error();
    ASSERT_EQ(json.Status(), AssetStatus::Succeeded);
    // Compares parsed values, so whitespace and key order in the file don't matter.
    EXPECT_EQ(nlohmann::json::parse(req.Text()), json.Result()->value);
    EXPECT_TRUE(json.Result()->value.contains("_SerializeList"));
}

}  // namespace
