// The services settings file: every field is read; a missing or malformed file gets one error
// line and all the defaults.

#include "platform/headless/LocalFileSystem.h"
#include "platform/sdk/local/ServiceSettings.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(ServiceSettingsTest, ReadsEveryFault) {
    platform::ServiceSettings s;
    std::string error;
    // A refused text ends the test here with its reason, so the checks below do not run on
    // settings that Parse did not fill.
    ASSERT_TRUE(platform::ServiceSettings::Parse(R"({
        "seed": 9,
        "ads": {"initializeDelay": 2, "neverInitialize": true, "fillRate": 0.25,
                "loadErrors": ["NetworkError", "NoFill"], "displayFails": true,
                "hiddenAndDisplayFailed": true, "showNeverAnswers": true, "displayTime": 1.5},
        "analytics": {"dependencyStatus": "UnavailableMissing", "fetchOutcome": "throttled",
                      "throttleSeconds": 60, "activateDelay": 4, "dependencyDelay": 1.5},
        "attribution": {"authorizationStatus": 7}
    })",
                                                 s, error))
        << error;
    EXPECT_EQ(s.seed, 9u);
    EXPECT_TRUE(s.ads.neverInitialize);
    EXPECT_DOUBLE_EQ(s.ads.fillRate, 0.25);
    EXPECT_EQ(s.ads.loadErrors, (std::vector<std::string>{"NetworkError", "NoFill"}));
    EXPECT_TRUE(s.ads.displayFails);
    EXPECT_TRUE(s.ads.hiddenAndDisplayFailed);
    EXPECT_TRUE(s.ads.showNeverAnswers);
    EXPECT_EQ(s.analytics.dependencyStatus, platform::DependencyStatus::UnavailableMissing);
    EXPECT_EQ(s.analytics.fetchOutcome, platform::FetchOutcome::Throttled);
    EXPECT_DOUBLE_EQ(s.analytics.activateDelay, 4.0);
    // The status is a plain whole number, so 7 is kept as it stands; the refusal in the next test
    // speaks of the 32-bit integer range, not of a set of known statuses.
    EXPECT_EQ(s.attribution.authorizationStatus, 7);
}

// Each text holds one fault, and Parse must return false with the exact message. That message
// starts with the dotted path to the key, as in ads.fillRate. At the root the path is empty, so
// for [] it begins with the colon, and text that is not JSON gets no path at all.
TEST(ServiceSettingsTest, RefusedTextsNameTheKey) {
    const struct {
        const char* text;
        // Compared whole, so rewording a message or adding a fetch outcome to its list means
        // changing this table too.
        const char* error;
    } cases[] = {
        {"{", "not valid JSON: the text ends early, at byte 1"},
        {"[]", ": expected an object, got array"},
        {R"({"ads": {"fillrate": 1}})", "ads.fillrate: unknown key"},
        {R"({"ads": {"fillRate": 1.5}})", "ads.fillRate: expected a rate from 0 to 1, got 1.5"},
        {R"({"ads": {"loadDelay": -1}})", "ads.loadDelay: expected a time in seconds (0 or more), got -1"},
        {R"({"ads": {"loadErrors": ["Boom"]}})", "ads.loadErrors: unknown error name \"Boom\""},
        {R"({"analytics": {"fetchOutcome": "late"}})",
         "analytics.fetchOutcome: unknown value \"late\" (one of success, throttled, error, invalid, pending, never)"},
        {R"({"analytics": {"uploadInterval": 0}})", "analytics.uploadInterval: expected a time above 0"},
        {R"({"attribution": {"authorizationStatus": "3"}})",
         "attribution.authorizationStatus: expected a whole number from -2147483648 to 2147483647, got \"3\""},
        {R"({"seed": -1})", "seed: expected a whole number from 0 to 4294967295, got -1"},
        {R"({"analytics": {"remoteConfigFile": "../../etc/passwd"}})",
         "analytics.remoteConfigFile: the path contains '..'"},
        {R"({"analytics": {"remoteConfigFile": "/etc/passwd"}})",
         "analytics.remoteConfigFile: the path must be relative"},
    };
    for (const auto& c : cases) {
        platform::ServiceSettings s;
        // None of the texts contains 42, so finding it afterwards shows that a refused text left
        // the seed alone.
        s.seed = 42;
        std::string error;
        EXPECT_FALSE(platform::ServiceSettings::Parse(c.text, s, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(s.seed, 42u) << "the output is untouched: " << c.text;
    }
}

// Load has no error output: it returns usable settings either way and reports through the log, so
// the capture has to exist before the first call.
TEST(ServiceSettingsTest, MissingOrBrokenFileGivesOneErrorAndTheDefaults) {
    engine::ScopedLogCapture log;
    const test::TempFolder dir("settings");
    // Valid JSON with a string where a rate belongs: this file can be read and is refused for its
    // content, unlike none.json, which cannot be opened.
    const fs::path broken = dir.Write("broken.json", R"({"ads": {"fillRate": "all"}})");

    platform::LocalFileSystem files;
    platform::ServiceSettings missing = platform::ServiceSettings::Load(files, dir / "none.json");
    EXPECT_DOUBLE_EQ(missing.ads.fillRate, 1.0);
    platform::ServiceSettings refused = platform::ServiceSettings::Load(files, broken);
    EXPECT_DOUBLE_EQ(refused.ads.fillRate, 1.0);
    // The whole list is compared, so an extra line from either call, or the two in another order,
    // fails. The refusal puts the file's path before the key's message.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "[ServiceSettings] cannot read the services settings, using the defaults: " +
                                   (dir / "none.json").string() + " (open: No such file or directory)",
                               "[ServiceSettings] services settings refused, using the defaults: " + broken.string() +
                                   ": ads.fillRate: expected a rate from 0 to 1, got \"all\"",
                           }));
}

}  // namespace
