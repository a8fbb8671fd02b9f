// The credentials file: development defaults, a per-user override, `--credentials`, and error
// lines that name the file and the key but never a value.

#include "game/services/Credentials.h"
#include "platform/headless/LocalFileSystem.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Points XDG_CONFIG_HOME at a temporary folder for the length of a test, so the credentials of
// whoever runs the tests can't change a result. The defaults file holds both keys, which lets a
// test tell from a value which file it came from.
class CredentialsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder must exist before a test starts: mkfifo and create_directory, used further
        // down, don't make missing parents.
        fs::create_directories(dir / "xdg" / "skillet-run");
        // Copied into a string, since the pointer from getenv may not outlive the setenv below. An
        // empty optional means the variable was not set, and TearDown then unsets it instead of
        // leaving it as an empty text.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldXdg = old;
        ::setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);
        Write("defaults.json", R"({"maxSdkKey": "default-key", "adjustAppToken": "default-token"})");
        engine::Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        engine::Log::SetConsoleEnabled(true);
        if (oldXdg) {
            ::setenv("XDG_CONFIG_HOME", oldXdg->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
    }
    fs::path Write(const std::string& name, const std::string& text) { return tmp.Write(name, text); }

    platform::LocalFileSystem files;
    // Must stay above dir, which is initialised from it: members are built in the order of their
    // declaration.
    const test::TempFolder tmp{"cred"};
    const fs::path dir = tmp.path();
    std::optional<std::string> oldXdg;
    engine::ScopedLogCapture log;
};

TEST_F(CredentialsTest, UserFileOverridesTheKeysItHolds) {
    Write("xdg/skillet-run/credentials.json", R"({"adjustAppToken": "user-token"})");
    const Game::Credentials c = Game::Credentials::Load(files, dir / "defaults.json", std::nullopt);
    EXPECT_EQ(c.maxSdkKey.Reveal(), "default-key");
    EXPECT_EQ(c.adjustAppToken.Reveal(), "user-token");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
}

// The user file is passed over as a whole, not merged in between: adjustAppToken is missing from
// the option file and comes from the defaults, although the user file holds one.
TEST_F(CredentialsTest, OptionFileTakesThePlaceOfTheUserFile) {
    Write("xdg/skillet-run/credentials.json", R"({"adjustAppToken": "user-token"})");
    const fs::path option = Write("option.json", R"({"maxSdkKey": "option-key"})");
    const Game::Credentials c = Game::Credentials::Load(files, dir / "defaults.json", option);
    EXPECT_EQ(c.maxSdkKey.Reveal(), "option-key");
    EXPECT_EQ(c.adjustAppToken.Reveal(), "default-token");
}

TEST_F(CredentialsTest, RefusedFilesNameTheKeyNeverTheValue) {
    // Each text is readable but refused for its content. The first holds a valid maxSdkKey beside
    // the unknown key, so it shows that the good half isn't applied either. 1e400 is beyond the
    // largest double, about 1.8e308, and the 200 nested arrays pass the limit of 128 levels.
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {R"({"maxSdkKey": "leak-1", "sdkKey": "leak-2"})", "unknown key \"sdkKey\""},
        {R"({"adjustAppToken": 12345})", "adjustAppToken: expected a text"},
        {R"(["leak-3"])", "expected a JSON object"},
        {"", "the file is empty"},
        {R"({"maxSdkKey": 1e400})", "not valid JSON: the number at 'maxSdkKey' is too large"},
        {R"({"maxSdkKey": )" + std::string(200, '[') + std::string(200, ']') + "}", "nested deeper than 128 levels"},
    };
    for (const auto& c : cases) {
        log.Clear();
        const fs::path file = Write("xdg/skillet-run/credentials.json", c.text);
        const Game::Credentials got = Game::Credentials::Load(files, dir / "defaults.json", std::nullopt);
        EXPECT_EQ(got.maxSdkKey.Reveal(), "default-key") << "nothing of a refused file is applied";
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[Credentials] credentials file refused: " + file.string() +
                                                         ": " + c.reason}));
        // The secret texts in the cases contain "leak", so a line that quoted one would be caught
        // here.
        for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("leak"), std::string::npos);
    }
}

TEST_F(CredentialsTest, MissingOptionFileIsAnErrorAMissingUserFileIsNot) {
    Game::Credentials::Load(files, dir / "defaults.json", std::nullopt);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
    Game::Credentials::Load(files, dir / "defaults.json", dir / "none.json");
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"[Credentials] cannot read the credentials file: " +
                                        (dir / "none.json").string() + " (open: No such file or directory)"}));
}

TEST_F(CredentialsTest, AnUnreadableFileIsRefusedWithItsReasonWithoutWaitingForAWriter) {
    const fs::path file = dir / "xdg" / "skillet-run" / "credentials.json";
    // Three things that can stand at the user file's path and not be read. Opening a pipe for
    // reading normally blocks until a writer comes. The last case stretches a valid "{}" to 1 <<
    // 20 = 1048576 bytes, so its size is what gets it refused.
    const struct {
        const char* name;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "a named pipe, not a regular file"},
        {"folder", [&] { fs::create_directory(file); }, "a folder, not a regular file"},
        {"too large", [&] { fs::resize_file(Write("xdg/skillet-run/credentials.json", "{}"), 1 << 20); },
         "larger than " + std::to_string(Game::Credentials::kMaxFileBytes) + " bytes"},
    };
    for (const auto& c : cases) {
        log.Clear();
        // The case before left a pipe or a folder at this same path, and mkfifo fails on a path
        // that exists. On the first round there is nothing to remove, which is no error.
        fs::remove_all(file);
        // A failed ASSERT in the pipe case leaves only the lambda: the failure is recorded and the
        // loop goes on.
        c.make();
        ::alarm(10);  // a read that blocked would hang here; the alarm ends the test instead
        const Game::Credentials got = Game::Credentials::Load(files, dir / "defaults.json", std::nullopt);
        ::alarm(0);
        EXPECT_EQ(got.maxSdkKey.Reveal(), "default-key") << c.name;
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[Credentials] cannot read the credentials file: " +
                                                         file.string() + " (" + c.reason + ")"}))
            << c.name;
    }
}

}  // namespace
