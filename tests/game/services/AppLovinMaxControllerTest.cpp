// The ad controller against the local ad stand-in.

#include "engine/core/Time.h"
#include "game/services/ServiceTestKit.h"

#include <gtest/gtest.h>

namespace {

using services_test::ServiceWorldTest;

class AppLovinMaxControllerTest : public ServiceWorldTest {
protected:
    // Frames at which the controller asked the service for an interstitial.
    std::vector<uint64_t> LoadFrames() const {
        std::vector<uint64_t> out;
        // Keeps the interstitial loads and skips the other ad calls, so the difference between
        // neighbouring entries is the gap between two load attempts.
        for (const platform::CallRecord& r : services->calls.Records())
            if (r.call == "LoadInterstitial") out.push_back(r.frame);
        return out;
    }
};

TEST_F(AppLovinMaxControllerTest, FailedLoadsRetryAfterGrowingDelaysAndASuccessResetsThem) {
    platform::ServiceSettings settings;
    // With no start-up or load delay and a fill rate of 0, every load fails at once, which leaves
    // the retry delay as nearly the whole gap between loads.
    settings.ads.initializeDelay = 0;
    settings.ads.loadDelay = 0;
    settings.ads.fillRate = 0;
    Start(settings);
    ads->Initialize();
    // Each failure lands one frame after its load; the retry follows the delay later.
    Seconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    const std::vector<uint64_t> frames = LoadFrames();
    // Seven gaps need eight loads, since the loop reads up to frames[7].
    ASSERT_GE(frames.size(), 8u);
    // Seconds at 60 frames each, plus the one frame a failure takes to arrive: the first gap is 2
    // * 60 + 1 = 121 frames, the sixth 64 * 60 + 1 = 3841.
    const std::vector<double> delays = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < delays.size(); ++i)
        EXPECT_EQ(frames[i + 1] - frames[i], uint64_t(delays[i] * 60) + 1) << "retry " << i + 1;
    // The eighth load fails just after the 190 s of delays have passed, so the count is 8 while
    // the wait stays at the 64 s cap.
    EXPECT_EQ(ads->InterstitialRetryAttempt(), 8);
    EXPECT_EQ(ads->InterstitialStatusText(), "Load failed: NoFill\nRetrying in 64s...");

    // A load that succeeds resets the count: the next failure waits 2 s again.
    settings.ads.fillRate = 1;
    services->ApplySettings(settings);
    // The 64 s retry was scheduled within the last second, so 65 s is enough to reach it and let
    // the load succeed.
    Seconds(65);
    ASSERT_TRUE(ads->IsInterstitialReady());
    EXPECT_EQ(ads->InterstitialRetryAttempt(), 0);
    EXPECT_EQ(ads->InterstitialStatusText(), "Loaded");
    // Lowered while an ad is already loaded: that ad can still be shown, and it is the reload
    // after its hide that fails.
    settings.ads.fillRate = 0;
    services->ApplySettings(settings);
    ads->ShowInterstitial();
    Seconds(4);  // shown, hidden, reloaded at once, failed
    // Without the reset at the successful load this would be 9, with a wait of 64 s.
    EXPECT_EQ(ads->InterstitialRetryAttempt(), 1);
    EXPECT_EQ(ads->InterstitialStatusText(), "Load failed: NoFill\nRetrying in 2s...");
}

TEST_F(AppLovinMaxControllerTest, RetryDelayRule) {
    // The delay is 2 to the power n seconds, held at 64 from n = 6 on. The first failure raises
    // the count to 1 before the delay is taken, so a real retry starts at 2 s and not at the 1 s
    // of n = 0.
    const double expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
    for (int n = 0; n < 9; ++n) EXPECT_EQ(Game::AppLovinMaxController::RetryDelay(n), expected[n]) << n;
}

TEST_F(AppLovinMaxControllerTest, ShowWithoutAReadyAdOnlySetsTheStatus) {
    Start();
    int callbacks = 0;
    // Both ways a show can end are counted, so a refused show must not look to the game like an ad
    // that was hidden or that failed.
    ads->OnInterstitialHidden += [&] { ++callbacks; };
    ads->OnInterstitialFailedToDisplay += [&] { ++callbacks; };
    ads->ShowInterstitial();
    Tick(30);
    EXPECT_EQ(ads->InterstitialStatusText(), "Ad not ready");
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(services->calls.Calls("ads"), std::vector<std::string>{}) << "the service is not asked";
}

TEST_F(AppLovinMaxControllerTest, AFullCycleLogsEveryEventAndReloadsAfterTheHide) {
    platform::ServiceSettings settings;
    settings.ads.initializeDelay = 0.5;
    settings.ads.displayTime = 1.0;
    Start(settings);
    std::vector<std::string> order;
    ads->OnInitializedListener += [&] { order.push_back("initialized"); };
    ads->OnInterstitialDisplayed += [&] { order.push_back("displayed"); };
    ads->OnInterstitialRevenuePaid += [&] { order.push_back("revenue"); };
    ads->OnInterstitialHidden += [&] { order.push_back("hidden"); };
    ads->Initialize();
    Seconds(1.5);
    ASSERT_TRUE(ads->IsInterstitialReady());
    ads->ShowInterstitial();
    // Set inside ShowInterstitial itself, before any frame runs; it turns to Showed once the
    // service reports the display.
    EXPECT_EQ(ads->InterstitialStatusText(), "Showing");
    Seconds(0.2);
    EXPECT_EQ(ads->InterstitialStatusText(), "Showed");
    // Now 1.2 s after the show, past the display time of 1.0 s, so the hide has arrived but the
    // next load has not finished.
    Seconds(1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"initialized", "displayed", "revenue", "hidden"}));
    EXPECT_EQ(ads->InterstitialStatusText(), "Loading...") << "a hidden ad loads the next at once";
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "[AppLovinMaxController] Max SDK Initialize begin",
                               "[AppLovinMaxController] Max SDK Initialize done",
                               "Interstitial loaded: [adUnitId]inter-unit",
                               "Banner ad loaded: [adUnitId]banner-unit",
                               "Interstitial Displayed: [adUnitId]inter-unit",
                               "Interstitial revenue paid",
                               "[countryCode]JP, [networkName]LocalNetwork, [adUnitIdentifier]inter-unit, [placement]",
                               "Interstitial hidden: [adUnitId]inter-unit",
                           }));
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("sdk-key-secret"), std::string::npos);
}

TEST_F(AppLovinMaxControllerTest, BothUnitsEmptyStillCallsTheListenerAndNothingElse) {
    platform::ServiceSettings settings;
    settings.ads.initializeDelay = 0;
    // Without unit ids there is nothing to load, so the service gets only the three set-up calls.
    // The listener must still run, or code waiting for initialisation would never go on.
    Start(settings, /*units=*/false);
    int initialized = 0;
    ads->OnInitializedListener += [&] { ++initialized; };
    ads->Initialize();
    ads->Initialize();  // a second call does not run the listener again
    Seconds(3);
    EXPECT_EQ(initialized, 1);
    // Each call appears once although Initialize ran twice: the second run stops before it reaches
    // the service.
    EXPECT_EQ(services->calls.Calls("ads"),
              (std::vector<std::string>{"SetInitializedHandler()", "SetSdkKey(<set>)", "InitializeSdk()"}));
    EXPECT_TRUE(log.Contains("[AppLovinMaxController] Initialize called again; the service initialises once"));
}

TEST_F(AppLovinMaxControllerTest, BannerShownBeforeItExistsShowsWhenCreatedAndToggleTwiceKeepsIt) {
    platform::ServiceSettings settings;
    settings.ads.initializeDelay = 1.0;
    Start(settings);
    // There is no banner yet, so the controller has to remember the wish and apply it when the
    // banner is created, after the 1 s initialisation.
    ads->SetBannerShowing(true);
    ads->Initialize();
    EXPECT_FALSE(services->ads.IsBannerCreated());
    Seconds(1.1);
    EXPECT_TRUE(services->ads.IsBannerVisible());
    // Each toggle flips the controller's flag and the service's banner together; two of them bring
    // both back to visible.
    ads->ToggleBannerVisibility();
    EXPECT_FALSE(services->ads.IsBannerVisible());
    EXPECT_FALSE(ads->IsBannerShowing());
    ads->ToggleBannerVisibility();
    EXPECT_TRUE(services->ads.IsBannerVisible());
    EXPECT_TRUE(ads->IsBannerShowing());
}

TEST_F(AppLovinMaxControllerTest, DisplayFailureReloadsAndCallsItsCallback) {
    platform::ServiceSettings settings;
    settings.ads.initializeDelay = 0;
    settings.ads.displayFails = true;
    Start(settings);
    int failed = 0;
    ads->OnInterstitialFailedToDisplay += [&] { ++failed; };
    ads->Initialize();
    Seconds(1);
    // A failed display ends like a hide: the ad is used up and the next load starts at once, hence
    // the Loading... status below.
    ads->ShowInterstitial();
    Seconds(0.2);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(log.Contains("Interstitial failed to display with error code: AdDisplayFailed"));
    EXPECT_EQ(ads->InterstitialStatusText(), "Loading...");
}

TEST_F(AppLovinMaxControllerTest, EventsForADestroyedControllerDoNothing) {
    platform::ServiceSettings settings;
    // Long enough for the controller to be destroyed while its initialisation is still pending.
    settings.ads.initializeDelay = 1.0;
    Start(settings);
    ads->Initialize();
    engine::Object::Destroy(ads);
    Tick();
    // Runs past the moment when initialisation completes. The handler is still registered with the
    // service then, so it must notice that its controller is gone; the done line would show that
    // it ran.
    Seconds(2);
    EXPECT_FALSE(log.Contains("[AppLovinMaxController] Max SDK Initialize done"));
}

TEST_F(AppLovinMaxControllerTest, WithoutAServiceOneErrorAndNothingHappens) {
    Start();
    // Cleared after Start, so the controller exists but finds no service when it is used.
    Game::ServiceRegistry::Clear();
    ads->Initialize();
    ads->SetDoNotSell(true);
    ads->ShowInterstitial();
    EXPECT_FALSE(ads->IsInitialized());
    // Three calls but one line: the missing service is reported once, not on each use.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"[AppLovinMaxController] no ad service was given to the game; ads stay off"}));
}

}  // namespace
