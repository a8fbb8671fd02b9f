// The preload scene from the real scene files with the local service stand-ins: the wait for
// analytics, the remote-configuration fetch, the ad service's start and the consent handler that
// applies the stored tracking choice.

#include "game/flow/GameKit.h"
#include "game/flow/PreloadSceneController.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using game_test::GameRun;

// The tests choose how the services answer through the settings, run until a log line appears, and
// then read the order and timing of the start from the recorded calls. A delay is checked as the
// difference of two frame numbers, at 60 frames to the second.
class PreloadTest : public game_test::GameTest {};

// The scene manager's log line for the switch to the main game, which the tests use as the sign
// that the preload has finished.
constexpr const char* kInMainGame = "[SceneManager] MainGame シーンへ切り替えます";

// "service.call(args)" of every recorded call, in order.
std::vector<std::string> AllCalls(const platform::CallRecorder& calls) {
    // A record of service ads, call SetDoNotSell and argument false becomes
    // "ads.SetDoNotSell(false)".
    std::vector<std::string> out;
    for (const platform::CallRecord& r : calls.Records()) out.push_back(r.service + "." + r.call + "(" + r.args + ")");
    return out;
}

// The frame of the first such call; none when it was not made.
std::optional<uint64_t> FrameOf(const platform::CallRecorder& calls, const std::string& call) {
    // The service is not compared, so the name must be one that a single service uses.
    for (const platform::CallRecord& r : calls.Records())
        if (r.call == call) return r.frame;
    return std::nullopt;
}

// The calls from the consent handler's first to the first interstitial request.
std::vector<std::string> ConsentCalls(const platform::CallRecorder& calls) {
    // Both end marks stay out of the result: the closing one is tested before a call is added, the
    // opening one after. Without a closing call the list runs to the end of the record, and
    // without an opening one it is empty.
    std::vector<std::string> all = AllCalls(calls), out;
    bool in = false;
    for (const std::string& c : all) {
        // rfind with position 0 asks whether the text starts with the name, since the arguments
        // that follow may differ.
        if (c.rfind("ads.SetInterstitialHandlers", 0) == 0) break;
        if (in) out.push_back(c);
        if (c.rfind("ads.InitializeSdk", 0) == 0) in = true;
    }
    return out;
}

TEST_F(PreloadTest, ConsentedUserWithTrackingStartsEveryServiceAndChangesToTheGame) {
    WriteUserData(1, true, false);
    GameRun& g = Start();
    ASSERT_TRUE(g.TickUntilLine("[PreloadSceneController] OnBuild"));
    // TickUntilLine returns without another frame once the line is in the log, so frameIndex() is
    // still that of the build.
    EXPECT_EQ(FrameOf(g.services->calls, "CheckAndFixDependencies"), engine::Time::frameIndex())
        << "no window: analytics starts in the frame of the build";
    ASSERT_TRUE(g.TickUntilLine("Interstitial loaded: [adUnitId]skillet-interstitial-android"));
    EXPECT_TRUE(g.tw.log.Contains(kInMainGame));
    EXPECT_FALSE(g.tw.log.Contains("[PreloadSceneController] no consent window in the scene data: _PrivacyPolicyWin"));
    // The order counts as well: attribution is started before it is enabled, and do-not-sell is
    // passed last.
    EXPECT_EQ(ConsentCalls(g.services->calls),
              (std::vector<std::string>{"attribution.Start(token <set>, Production, Suppress, suppress allowed)",
                                        "attribution.SetEnabled(true)", "analytics.SetAnalyticsCollectionEnabled(true)",
                                        "ads.SetDoNotSell(false)"}));
    EXPECT_TRUE(g.services->analytics.IsCollectionEnabled());
    EXPECT_TRUE(g.services->attribution.IsStarted());
}

TEST_F(PreloadTest, TrackingOffDisablesAttributionWithoutStartingItAndKeepsAnalyticsOff) {
    WriteUserData(1, false, true);
    GameRun& g = Start();
    ASSERT_TRUE(g.TickUntilLine("Interstitial loaded: [adUnitId]skillet-interstitial-android"));
    // The list is compared whole, so the absence of attribution.Start is part of the check:
    // attribution is switched off without having been started.
    EXPECT_EQ(ConsentCalls(g.services->calls),
              (std::vector<std::string>{"attribution.SetEnabled(false)",
                                        "analytics.SetAnalyticsCollectionEnabled(false)", "ads.SetDoNotSell(true)"}));
    EXPECT_FALSE(g.services->attribution.IsStarted());
    EXPECT_FALSE(g.services->analytics.IsCollectionEnabled());
}

TEST_F(PreloadTest, AnalyticsThatComesLateIsWaitedForThenFetched) {
    WriteUserData(1, true, false);
    platform::ServiceSettings settings;
    settings.analytics.dependencyDelay = 1.5;
    GameRun& g = Start(settings);
    ASSERT_TRUE(g.TickUntilLine(kInMainGame));
    const std::optional<uint64_t> check = FrameOf(g.services->calls, "CheckAndFixDependencies");
    const std::optional<uint64_t> fetch = FrameOf(g.services->calls, "Fetch");
    ASSERT_TRUE(check && fetch);
    // The fetch follows the answer to the check: 1.5 s are 90 frames, with 2 frames of tolerance
    // for the steps between.
    EXPECT_NEAR(double(*fetch - *check), 90.0, 2.0);
    // 1.5 s is within the two seconds the preload waits, so the failure line must not appear.
    EXPECT_FALSE(g.tw.log.Contains(
        "[PreloadSceneController] Firebase初期化に失敗。無効で起動します:status:UnavailableDisabled"));
}

TEST_F(PreloadTest, AnalyticsThatNeverComesIsGivenTwoSeconds) {
    WriteUserData(1, true, false);
    platform::ServiceSettings settings;
    settings.analytics.dependencyNeverCompletes = true;
    GameRun& g = Start(settings);
    ASSERT_TRUE(g.TickUntilLine(kInMainGame));
    EXPECT_TRUE(g.tw.log.Contains(
        "[PreloadSceneController] Firebase初期化に失敗。無効で起動します:status:UnavailableDisabled"));
    const std::optional<uint64_t> check = FrameOf(g.services->calls, "CheckAndFixDependencies");
    const std::optional<uint64_t> ads = FrameOf(g.services->calls, "InitializeSdk");
    ASSERT_TRUE(check && ads);
    // The ad service starts once the wait is given up, 2 s or 120 frames after the check was asked
    // for.
    EXPECT_NEAR(double(*ads - *check), 120.0, 2.0);
    EXPECT_EQ(FrameOf(g.services->calls, "Fetch"), std::nullopt) << "no remote configuration without analytics";
}

TEST_F(PreloadTest, AFetchThatNeverCompletesHoldsThePreloadAtMostFiveSeconds) {
    WriteUserData(1, true, false);
    platform::ServiceSettings settings;
    settings.analytics.fetchOutcome = platform::FetchOutcome::Never;
    GameRun& g = Start(settings);
    // A limit of 600 frames, well above the 5 s hold, so a preload that hangs fails here and
    // prints the log.
    ASSERT_TRUE(g.TickUntilLine(kInMainGame, 60 * 10)) << ::testing::PrintToString(g.tw.log.Lines());
    EXPECT_TRUE(
        g.tw.log.Contains("[PreloadSceneController] remote configuration fetch still running after 5 s; going on"));
    const std::optional<uint64_t> fetch = FrameOf(g.services->calls, "Fetch");
    const std::optional<uint64_t> ads = FrameOf(g.services->calls, "InitializeSdk");
    ASSERT_TRUE(fetch && ads);
    // 5 s are 300 frames from the fetch to the start of the ad service.
    EXPECT_NEAR(double(*ads - *fetch), 300.0, 2.0);
}

TEST_F(PreloadTest, ASlowAnalyticsCheckDoesNotUndoTheConsentHandlersChoice) {
    WriteUserData(1, true, false);
    platform::ServiceSettings settings;
    // 3 s is longer than the preload waits. It goes on after 2 s, the ad service is ready 0.1 s
    // later and the consent handler switches collection on; the check's answer comes only after
    // that and must leave the choice alone.
    settings.analytics.dependencyDelay = 3.0;
    settings.ads.initializeDelay = 0.1;
    GameRun& g = Start(settings);
    ASSERT_TRUE(g.TickUntilLine("[FirebaseController] Firebaseの依存関係解決に成功:Available", 60 * 10))
        << ::testing::PrintToString(g.tw.log.Lines());
    // Two more frames, so that anything the late answer sets off has taken effect before the
    // check.
    g.Tick(2);
    EXPECT_TRUE(g.services->analytics.IsCollectionEnabled());
}

TEST_F(PreloadTest, AnAdServiceThatNeverStartsLeavesTrackingOffAndTheGameGoesOn) {
    // Both stored flags are true, so a consent handler that ran would start attribution, enable
    // analytics and pass do-not-sell. The three checks below would then all fail.
    WriteUserData(1, true, true);
    platform::ServiceSettings settings;
    settings.ads.neverInitialize = true;
    GameRun& g = Start(settings);
    ASSERT_TRUE(g.TickUntilLine("[SceneManager] MainGame シーン追加"));
    // Gives a late start of the services five seconds to show itself.
    g.Seconds(5);
    EXPECT_FALSE(g.services->attribution.IsStarted());
    EXPECT_FALSE(g.services->analytics.IsCollectionEnabled());
    EXPECT_FALSE(g.services->ads.DoNotSell()) << "not passed: the ad service never asked";
}

TEST_F(PreloadTest, TheCaptionCyclesThroughItsDots) {
    WriteUserData(1, true, false);
    platform::ServiceSettings settings;
    settings.ads.neverInitialize = true;
    // The wait for analytics keeps the preload scene alive for 120 frames. The six caption changes
    // sampled below take at most 6 x 18 = 108, so the controller is still there to be read.
    settings.analytics.dependencyNeverCompletes = true;
    GameRun& g = Start(settings);
    ASSERT_TRUE(g.TickUntilLine("[PreloadSceneController] OnInitialize"));
    Game::PreloadSceneController* preload = engine::Scenes::FindActiveBehaviour<Game::PreloadSceneController>();
    ASSERT_NE(preload, nullptr);
    // Each caption and the frames it stood for: 0.3 s is 18 frames of 1/60 s.
    std::vector<std::pair<std::string, int>> seen{{preload->NowLoadingText(), 0}};
    // Seven entries mean six caption changes. The last entry is dropped below, which leaves six
    // captions with full counts.
    while (seen.size() < 7) {
        g.Frame();
        if (preload->NowLoadingText() == seen.back().first)
            ++seen.back().second;
        else
            seen.emplace_back(preload->NowLoadingText(), 1);
    }
    seen.front().second = 18;  // the first caption stood before the sampling began
    seen.pop_back();           // the last one has only begun
    // Four captions make up the cycle, and the fifth and sixth entries show that it begins again
    // without dots after the third dot.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"Now Loading", 18},
                                                              {"Now Loading.", 18},
                                                              {"Now Loading..", 18},
                                                              {"Now Loading...", 18},
                                                              {"Now Loading", 18},
                                                              {"Now Loading.", 18}}));
}

}  // namespace
