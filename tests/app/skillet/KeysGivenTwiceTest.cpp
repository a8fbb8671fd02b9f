// Every JSON file read at run time warns of a key given twice in one object: one line per key,
// naming the file and the key (never the value), and the last value counts.

#include "app/skillet/tools/InputScript.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "framework/ListSerialization.h"
#include "game/services/Credentials.h"
#include "platform/headless/LocalFileSystem.h"
#include "platform/sdk/local/ServiceSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs a table of readers over files whose text repeats a key, and compares the captured warnings
// with the lines each row predicts. A row pairs a JSON text with a lambda that reads it through
// one reader and checks the value taken; the loop writes the file, empties the log, runs the
// lambda and then looks at the log. The fixture owns the temporary folder and the log capture,
// which the rows share.
class KeysGivenTwiceTest : public ::testing::Test {
protected:
    // The console switch is static and outlives the fixture, so the destructor turns it on again
    // for the tests that follow, also when a failed ASSERT ends the body early.
    KeysGivenTwiceTest() { engine::Log::SetConsoleEnabled(false); }
    ~KeysGivenTwiceTest() override { engine::Log::SetConsoleEnabled(true); }
    fs::path Write(const std::string& name, const std::string& text) { return tmp.Write(name, text); }

    const test::TempFolder tmp{"twice"};
    engine::ScopedLogCapture log;
};

TEST_F(KeysGivenTwiceTest, EachReaderWarnsOncePerKeyNamingTheFileAndTheLastValueCounts) {
    struct Case {
        const char* reader;
        // Reads `file` (written with the case's text) and checks that the last value was taken.
        std::function<void(const fs::path& file)> read;
        std::string text;
        // Compared as a whole list, so the order and the number of warnings count as well as their
        // words.
        std::vector<std::string> warnings;  // after "[<reader>] <file>: key "
    };
    const Case cases[] = {
        {"Credentials",
         [](const fs::path& file) {
             platform::LocalFileSystem files;
             const Game::Credentials c = Game::Credentials::Load(files, file, std::nullopt);
             // The second of the two values wins, and the key given once between them keeps its
             // own value.
             EXPECT_EQ(c.maxSdkKey.Reveal(), "second-key");
             EXPECT_EQ(c.adjustAppToken.Reveal(), "token");
         },
         R"({"maxSdkKey": "first-key", "adjustAppToken": "token", "maxSdkKey": "second-key"})",
         {"'maxSdkKey' is given more than once in the root object; the last value counts"}},
        {"ServiceSettings",
         [](const fs::path& file) {
             platform::LocalFileSystem files;
             const platform::ServiceSettings s = platform::ServiceSettings::Load(files, file);
             EXPECT_EQ(s.seed, 9u);
             // The rule holds inside a nested object too: 1 then 0.25 gives 0.25, while 3 then 9
             // at the root gives seed 9.
             EXPECT_DOUBLE_EQ(s.ads.fillRate, 0.25);
         },
         R"({"seed": 3, "ads": {"fillRate": 1, "fillRate": 0.25}, "seed": 9})",
         // An object's keys are reported when it closes: the inner one first.
         {"'fillRate' is given more than once in 'ads'; the last value counts",
          "'seed' is given more than once in the root object; the last value counts"}},
        {"InputScript",
         [](const fs::path& file) {
             std::ifstream in(file);
             const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             // This reader takes text, not a path, so the file's name is passed along for the
             // warning to print.
             const auto events = skillet::ParseInputScript(text, file.string());
             // A failed ASSERT leaves only this lambda, so events[0] is never read from an empty
             // list and the loop still compares the warnings.
             ASSERT_EQ(events.size(), 1u);
             EXPECT_EQ(events[0].frame, 12u);
         },
         R"({"events": [{"frame": 3, "tap": "Start", "frame": 12}]})",
         {"'frame' is given more than once in 'events[0]'; the last value counts"}},
        {"ListSerialization",
         [](const fs::path& file) {
             std::ifstream in(file);
             const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             const auto list = TavikLib::ListSerialization<int>::Parse(text, file.string());
             ASSERT_TRUE(list.has_value());
             EXPECT_EQ(*list->ToList(), (std::vector<int>{3}));
         },
         R"({"_SerializeList": [1, 2], "_SerializeList": [3]})",
         {"'_SerializeList' is given more than once in the root object; the last value counts"}},
        // The warning comes also when the file is then refused.
        {"AnimatorController",
         [](const fs::path& file) {
             std::ifstream in(file);
             const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             EXPECT_EQ(engine::AnimatorController::Parse(text, file.string()), nullptr);
         },
         R"({"layers": 1, "layers": 2})",
         {"'layers' is given more than once in the root object; the last value counts"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        // The reader's name makes the file name, so each row has a file of its own.
        const fs::path file = Write(std::string(c.reader) + ".json", c.text);
        // The capture lasts for the whole test; without this, the warnings of earlier rows would
        // be counted in this one.
        log.Clear();
        c.read(file);
        std::vector<std::string> expected;
        for (const std::string& w : c.warnings)
            expected.push_back("[" + std::string(c.reader) + "] " + file.string() + ": key " + w);
        EXPECT_EQ(log.Sink().Lines(engine::LogLevel::Warning), expected);
        // Only the Credentials row holds this value, and its warning must name the key without
        // showing what the key held.
        for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("first-key"), std::string::npos) << line;
    }
}

}  // namespace
