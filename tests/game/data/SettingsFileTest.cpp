// The player's sound and vibration settings file: reading every kind of file, writing it, and the
// settings panel that changes it.

#include "game/data/DataTestSupport.h"
#include "game/data/SettingsFile.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Each test sets the switches, writes or removes the settings file in the test's own save folder,
// runs the real load or save, and compares the switches, the log and the file text. The switches
// belong to the process and not to a fixture object, so TearDown resets them before the base class
// takes its part down; otherwise a muted state would leak into the next test.
class SettingsFileTest : public gamedata_test::DataFolderTest {
protected:
    fs::path SettingsPath() const { return SaveFolder() / "settings.json"; }
    void TearDown() override {
        Game::GameSettings::Set({});
        DataFolderTest::TearDown();
    }
};

TEST_F(SettingsFileTest, EveryFileGivesItsSwitchesOrTheDefaultsWithOneLine) {
    struct Case {
        const char* text;  // null: no file
        bool sound;
        bool vibration;
        const char* line;  // the one line's start; null: no line
    };
    const Case cases[] = {
        {nullptr, true, true, "[SettingsFile] no Save/settings.json yet: sound and vibration on"},
        {R"({"version": 1, "sound": false, "vibration": false})", false, false, nullptr},
        {R"({"version": 1, "vibration": false})", true, false, nullptr},
        {R"({"version": 1})", true, true, nullptr},
        {R"({"version": 2, "sound": false})", true, true,
         "[SettingsFile] Save/settings.json is broken (\"version\" is 2, not 1): sound and vibration on"},
        {R"({"sound": false})", true, true,
         "[SettingsFile] Save/settings.json is broken (no \"version\"): sound and vibration on"},
        {R"({"version": 1, "sound": "off"})", true, true,
         "[SettingsFile] Save/settings.json is broken (\"sound\" is not true or false): sound and vibration on"},
        {"[true]", true, true,
         "[SettingsFile] Save/settings.json is broken (not a JSON object): sound and vibration on"},
        {"{\"version\": 1, ", true, true, "[SettingsFile] Save/settings.json is broken ("},  // the parser's reason
    };
    for (const Case& c : cases) {
        std::error_code ec;
        // Drops the file of the row before, so a null text really means that no file is there.
        fs::remove(SettingsPath(), ec);
        if (c.text) gamedata_test::WriteText(SettingsPath(), c.text);
        // Starts from the opposite of what the row expects, so a load that leaves the switches
        // alone fails. The version 2 row starts at off/off and must end at on/on, which also shows
        // that its "sound": false is not taken over.
        Game::GameSettings::Set({.sound = !c.sound, .vibration = !c.vibration});
        log.Clear();
        Game::SettingsFile::Load();
        const std::string label = c.text ? c.text : "(no file)";
        EXPECT_EQ(Game::GameSettings::SoundOn(), c.sound) << label;
        EXPECT_EQ(Game::GameSettings::VibrationOn(), c.vibration) << label;
        const auto lines = log.Lines();
        if (c.line) {
            ASSERT_EQ(lines.size(), 1u) << label;
            // Compares the start only, because the row with the cut-off JSON goes on with the
            // parser's own wording.
            EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << label << ": " << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << label;
        }
        // A broken file stays as it was until the player changes a switch.
        if (c.text) {
            EXPECT_EQ(gamedata_test::ReadText(SettingsPath()), c.text) << label;
        }
    }
}

TEST_F(SettingsFileTest, SavedSwitchesReadBackAndTheUserDataIsNeverWritten) {
    Game::GameSettings::Set({.sound = false, .vibration = true});
    ASSERT_TRUE(Game::SettingsFile::Save());  // makes the Save folder
    // The whole text is compared, so key order, the two-space indent and the last newline are all
    // part of the format.
    EXPECT_EQ(gamedata_test::ReadText(SettingsPath()),
              "{\n  \"version\": 1,\n  \"sound\": false,\n  \"vibration\": true\n}\n");
    // Overwrites the switches between the save and the load, so the checks below do not rest on
    // the values set above.
    Game::GameSettings::Set({});
    Game::SettingsFile::Load();
    EXPECT_FALSE(Game::GameSettings::SoundOn());
    EXPECT_TRUE(Game::GameSettings::VibrationOn());
    EXPECT_FALSE(fs::exists(SavePath()));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
