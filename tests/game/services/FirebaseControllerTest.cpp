// The analytics controller against the local analytics stand-in.

#include "game/services/ServiceTestKit.h"

#include <gtest/gtest.h>

namespace {

using services_test::ServiceWorldTest;

// Puts a controller that has passed its platform check on top of the shared fixture. The firebase
// pointer is null until Start adds the component, so a test calls StartAvailable or Start before
// it touches the controller.
class FirebaseControllerTest : public ServiceWorldTest {
protected:
    // Starts, runs the platform check to its end and clears the log.
    void StartAvailable(platform::ServiceSettings settings = {}) {
        Start(settings);
        firebase->Initialize(false);
        // One second is 60 frames, enough for the default delays of both the check and the remote
        // defaults; the assertion below stops the helper if that ceases to hold.
        Seconds(1);
        ASSERT_TRUE(firebase->IsInitialized());
        log.Clear();
    }
};

TEST_F(FirebaseControllerTest, StatusIsUnavailableUntilTheCheckCompletes) {
    platform::ServiceSettings settings;
    // Giving the check and the setting of defaults half a second each keeps the two stages apart,
    // so the state between them can be observed.
    settings.analytics.dependencyDelay = 0.5;
    settings.analytics.setDefaultsDelay = 0.5;
    Start(settings);
    EXPECT_EQ(firebase->DependencyStatus(), platform::DependencyStatus::UnavailableDisabled);
    platform::ServiceTask<void> task = firebase->Initialize(false);
    // Seconds(0.5) runs int(0.5 * 60 + 0.5) = 30 frames, which is still one short: the task
    // completes on the extra Tick below.
    Seconds(0.5);
    EXPECT_FALSE(task.IsCompleted());
    Tick();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(firebase->IsFirebaseEnable());
    EXPECT_TRUE(firebase->IsInitializeAnalytics());
    EXPECT_FALSE(firebase->IsInitialized()) << "the remote defaults are still being set";
    // 36 frames, more than the 30 that the defaults delay takes.
    Seconds(0.6);
    EXPECT_TRUE(firebase->IsInitialized());
    EXPECT_EQ(firebase->AnalyticsInstanceId().size(), 32u);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[FirebaseController] Firebaseの依存関係解決に成功:Available"}));
    // The order matters here as well as the content: the check comes first, and the false given to
    // Initialize arrives as the collection setting before the other analytics calls. The session
    // timeout of 1800000 ms is 30 minutes.
    EXPECT_EQ(services->calls.Calls("analytics"),
              (std::vector<std::string>{"CheckAndFixDependencies()", "SetAnalyticsCollectionEnabled(false)",
                                        "SetSessionTimeoutDuration(1800000 ms)", "GetAnalyticsInstanceId()",
                                        "SetDefaults(0 keys)"}));
}

TEST_F(FirebaseControllerTest, OutLogBeforeTheCheckOrAfterItFailedSendsNothing) {
    platform::ServiceSettings settings;
    // The check runs to its end but reports a missing dependency, so the same start covers both
    // the time before the check and the time after a failed one.
    settings.analytics.dependencyStatus = platform::DependencyStatus::UnavailableMissing;
    Start(settings);
    firebase->OutLog("early");
    firebase->Initialize(false);
    Seconds(1);
    firebase->OutLog("failed");
    firebase->OutLog("failed", "p", 1);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"[FirebaseController] Firebaseの依存関係解決に失敗:UnavailableMissing"}));
    // The check is the sole call: after a failure the controller sets up no collection, session or
    // defaults, and the three events are dropped without a line in the log.
    EXPECT_EQ(services->calls.Calls("analytics"), (std::vector<std::string>{"CheckAndFixDependencies()"}));
}

TEST_F(FirebaseControllerTest, OutLogAfterTheCheckLogsAndSends) {
    StartAvailable();
    // StartAvailable initialised with collection off, so it is switched on here.
    firebase->SetAnalyticsCollectionEnable(true);
    firebase->OutLog("stage_clear");
    firebase->OutLog("stage_clear", "stage", 3);
    // One parameter of each kind: integer, floating point and text. They are not in alphabetical
    // order, so the expected strings also show that the given order is kept.
    firebase->OutLog("stage_clear", {{"stage", int64_t(3)}, {"time", 1.5}, {"map", std::string("pan")}});
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "[FirebaseAnalytics] OutLog:stage_clear",
                               "[FirebaseAnalytics] OutLog:stage_clear:stage:3",
                               "[FirebaseAnalytics] OutLog:stage_clear:[stage=3, time=1.5, map=pan]",
                           }));
    // StartAvailable clears the log but not the call records, so the start's own calls come first
    // and just the last three are compared. The size check keeps calls.end() - 3 inside the
    // vector.
    const std::vector<std::string> calls = services->calls.Calls("analytics");
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"LogEvent(stage_clear)", "LogEvent(stage_clear, stage=3)",
                                        "LogEvent(stage_clear, stage=3, time=1.5, map=pan)"}));
}

TEST_F(FirebaseControllerTest, TypedReadsAndThe32BitCut) {
    StartAvailable();
    // The values come from the remote_config.json that SetUp writes into the assets folder.
    firebase->FetchRemoteConfig();
    Seconds(1);
    // 4294967297 is 2^32 + 1: the 64-bit read returns it whole, while the 32-bit read below keeps
    // the low 32 bits, which are 1.
    EXPECT_EQ(firebase->GetRemoteConfigLong("big"), 4294967297);
    EXPECT_EQ(firebase->GetRemoteConfigInt("big"), 1);
    EXPECT_EQ(firebase->GetRemoteConfigInt("negative"), -1);
    EXPECT_DOUBLE_EQ(firebase->GetRemoteConfigDouble("ratio"), 0.5);
    EXPECT_FLOAT_EQ(firebase->GetRemoteConfigFloat("ratio"), 0.5f);
    EXPECT_TRUE(firebase->GetRemoteConfigBool("flag"));
    EXPECT_EQ(firebase->GetRemoteConfigString("name"), "pan");
    // A missing key reads as empty text, and a text that is no number, "pan", reads as 0, both
    // without an error.
    EXPECT_EQ(firebase->GetRemoteConfigString("missing"), "");
    EXPECT_EQ(firebase->GetRemoteConfigLong("name"), 0);
}

TEST_F(FirebaseControllerTest, EachFetchOutcomeLogsItsLine) {
    // The stand-in's dates start at 2026-01-01 00:00:00 UTC; the fetch ends 1.5 s later.
    const struct {
        platform::FetchOutcome outcome;
        // The whole log expected for the outcome, so an extra line fails the case too. Invalid
        // logs nothing after the start line, and the throttled time is one hour after the fetch
        // ended.
        std::vector<std::string> lines;
    } cases[] = {
        {platform::FetchOutcome::Success,
         {"[FirebaseRemoteConfig] フェッチを開始します",
          "[FirebaseRemoteConfig] リモートデータがロードされ、準備ができています (last fetch time 2026/01/01 "
          "00:00:01)."}},
        {platform::FetchOutcome::Throttled,
         {"[FirebaseRemoteConfig] フェッチを開始します",
          "[FirebaseRemoteConfig] フェッチがThrotteled状態 :2026/01/01 01:00:01"}},
        {platform::FetchOutcome::Error,
         {"[FirebaseRemoteConfig] フェッチを開始します", "[FirebaseRemoteConfig] 不明な理由でフェッチに失敗しました"}},
        {platform::FetchOutcome::Invalid, {"[FirebaseRemoteConfig] フェッチを開始します"}},
        {platform::FetchOutcome::Pending,
         {"[FirebaseRemoteConfig] フェッチを開始します", "[FirebaseRemoteConfig] フェッチは保留中です"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::FetchOutcomeName(c.outcome));
        // Google Test has already run SetUp once, so each case first takes that state down and
        // then builds a new one. The world itself is kept, and its clock runs on from case to
        // case.
        TearDown();
        SetUp();
        platform::ServiceSettings settings;
        settings.analytics.fetchOutcome = c.outcome;
        // Every case's dates start at 2026-01-01 00:00:00 however long the world has run.
        const double ranSeconds = world.GetSystem<platform::ServiceClockSystem>().clock()->NowSeconds();
        // If the world has already run for 2 s, the start moves back by 2000 ms, and start plus
        // elapsed time gives the same date as in the first case.
        settings.analytics.clockStartMs -= int64_t(ranSeconds * 1000.0);
        StartAvailable(settings);
        platform::ServiceTask<void> fetch = firebase->FetchRemoteConfig();
        Seconds(0.5);
        Tick();
        EXPECT_TRUE(fetch.IsCompleted()) << "completes after the handling, whatever the outcome";
        // Leaves time for what follows the fetch, and for a late or repeated line to show up in
        // the log.
        Seconds(0.5);
        EXPECT_EQ(log.Lines(), c.lines);
        const std::vector<std::string> calls = services->calls.Calls("analytics");
        const bool activated = std::find(calls.begin(), calls.end(), "Activate()") != calls.end();
        // Fetched values may be activated after a success and after no other outcome.
        EXPECT_EQ(activated, c.outcome == platform::FetchOutcome::Success);
    }
}

TEST_F(FirebaseControllerTest, ASlowCheckKeepsTheChoiceTheConsentHandlerMade) {
    platform::ServiceSettings settings;
    settings.analytics.dependencyDelay = 3.0;
    Start(settings);
    firebase->Initialize(false);
    Seconds(1);
    firebase->SetAnalyticsCollectionEnable(true);  // the consent handler ran first
    // 1 s and 3 s make 4 s in total, past the end of the 3 s check.
    Seconds(3);
    ASSERT_TRUE(firebase->IsInitializeAnalytics());
    // Initialize was given false, so this fails if the end of the check applies that older value
    // over the later choice.
    EXPECT_TRUE(services->analytics.IsCollectionEnabled());
}

}  // namespace
