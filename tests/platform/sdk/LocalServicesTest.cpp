// The local stand-ins: unscaled time, their own state and files, events on the main thread.

#include "engine/core/Time.h"
#include "platform/sdk/local/LocalServices.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each test calls Make once with the settings it needs, then moves time on with Tick. The expected
// times fit 60 ticks to a second, so a delay of 0.25 is due on the 15th tick.
class LocalServicesTest : public test::WorldTest {
protected:
    // Written before any test calls Make, in the folder that Make passes as the assets. The fetch
    // test reads these two values back.
    void SetUp() override { tmp.Write("assets/Services/remote_config.json", R"({"a": 5, "b": "text"})"); }
    // The services refer to the world, so they are dropped here, before the fixture itself is
    // taken apart.
    void TearDown() override { services.reset(); }
    // The fixture keeps ownership. The reference holds until TearDown or another Make, which would
    // destroy the earlier services.
    platform::LocalServices& Make(platform::ServiceSettings settings = {}) {
        services = std::make_unique<platform::LocalServices>(
            world, platform::LocalServicesOptions{settings, dir / "data", dir / "assets"});
        return *services;
    }
    // A file that does not exist reads as an empty string, so tests that care about existence ask
    // fs::exists.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    const test::TempFolder tmp{"local"};
    // Must stay below tmp: members are initialised in the order they are declared, and this one
    // takes its path from it.
    const fs::path dir = tmp.path();
    std::unique_ptr<platform::LocalServices> services;
};

// Callbacks run by due time, and those due together run in the order they were asked for: 1
// overtakes 2, but 3 stays behind 2.
TEST_F(LocalServicesTest, ClockCountsUnscaledTimeAndKeepsOrder) {
    platform::LocalServices& s = Make();
    std::vector<int> fired;
    s.clock->After(0.5, [&] { fired.push_back(2); });
    s.clock->After(0.25, [&] { fired.push_back(1); });
    s.clock->After(0.5, [&] { fired.push_back(3); });
    engine::Time::SetTimeScale(0.0f);  // a paused game still gets its answers
    // 14 ticks are about 0.233 seconds, just short of 0.25. The next tick reaches it, and 15 more
    // make the 0.5 seconds of the other two.
    Tick(14);
    EXPECT_TRUE(fired.empty());
    Tick(1);
    EXPECT_EQ(fired, (std::vector<int>{1}));
    Tick(15);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
}

// A call carries the frame it came in, counted from 0 as the log and the dump count: frame 0
// before and in the first tick, the 15th tick's index in it and after it.
TEST_F(LocalServicesTest, CallsCarryTheFrameCountedFromZero) {
    platform::LocalServices& s = Make();
    s.ads.SetDoNotSell(false);
    Tick(1);
    s.clock->After(0.2, [&] { s.ads.SetDoNotSell(true); });  // 12 frames after the first
    Tick(14);
    s.ads.InitializeSdk();
    std::vector<uint64_t> frames;
    for (const platform::CallRecord& r : s.calls.Records()) frames.push_back(r.frame);
    // The first call comes before any tick, so 0. The delay of 0.2 seconds is 12 ticks, counted
    // from tick index 0, so 12. After 15 ticks the last index is 14, which the final call carries.
    EXPECT_EQ(frames, (std::vector<uint64_t>{0, 12, 14}));
}

TEST_F(LocalServicesTest, AdsInitialiseLoadShowAndCloseAfterTheDisplayTime) {
    platform::ServiceSettings settings;
    // One second is the 60 ticks waited below, and the display time of two seconds is the 120
    // ticks after the ad appears.
    settings.ads.initializeDelay = 1.0;
    settings.ads.displayTime = 2.0;
    platform::LocalServices& s = Make(settings);
    std::vector<std::string> events;
    s.ads.SetInitializedHandler(
        [&](const platform::AdSdkConfiguration& c) { events.push_back("init " + c.countryCode); });
    platform::AdMediation::InterstitialHandlers h;
    h.loaded = [&](const std::string& id, const platform::AdInfo&) { events.push_back("loaded " + id); };
    h.displayed = [&](const std::string&, const platform::AdInfo&) { events.push_back("displayed"); };
    h.hidden = [&](const std::string&, const platform::AdInfo&) { events.push_back("hidden"); };
    h.revenuePaid = [&](const std::string&, const platform::AdInfo&) { events.push_back("revenue"); };
    s.ads.SetInterstitialHandlers(h);
    s.ads.SetSdkKey("secret-key");
    s.ads.InitializeSdk();
    // The repeated call is recorded in the log but brings no second "init" event.
    s.ads.InitializeSdk();
    Tick(60);
    EXPECT_EQ(events, (std::vector<std::string>{"init JP"}));
    s.ads.LoadInterstitial("unit");
    Tick(30);
    EXPECT_TRUE(s.ads.IsInterstitialReady("unit"));
    s.ads.ShowInterstitial("unit");
    // The ad is used up by the call to show it, before any tick and before the displayed event.
    EXPECT_FALSE(s.ads.IsInterstitialReady("unit")) << "an ad is shown once";
    // The show has a delay of its own, so a few ticks pass before the ad counts as showing.
    Tick(6);
    EXPECT_TRUE(s.ads.IsShowingInterstitial());
    Tick(120);
    EXPECT_FALSE(s.ads.IsShowingInterstitial());
    EXPECT_EQ(events, (std::vector<std::string>{"init JP", "loaded unit", "displayed", "revenue", "hidden"}));
    // Setting a handler is logged like any other call, while the questions IsInterstitialReady and
    // IsShowingInterstitial are not. The key appears only as a mark that it was set.
    EXPECT_EQ(s.calls.Calls("ads"), (std::vector<std::string>{"SetInitializedHandler()", "SetInterstitialHandlers()",
                                                              "SetSdkKey(<set>)", "InitializeSdk()", "InitializeSdk()",
                                                              "LoadInterstitial(unit)", "ShowInterstitial(unit)"}));
    // The key must not reach the dump either, under any field.
    EXPECT_EQ(s.DumpJson().dump().find("secret-key"), std::string::npos);
}

TEST_F(LocalServicesTest, AdFaultsFromTheSettings) {
    platform::ServiceSettings settings;
    // Even with every delay at zero the test ticks before it looks, since the answers come through
    // handlers during the ticks.
    settings.ads.initializeDelay = 0;
    settings.ads.loadDelay = 0;
    settings.ads.showDelay = 0;
    settings.ads.displayTime = 0;
    // Makes one show report both hidden and display failed, in that order, so game code can be
    // tried against an SDK that ends an ad twice.
    settings.ads.hiddenAndDisplayFailed = true;
    settings.ads.revenuePaid = false;
    platform::LocalServices& s = Make(settings);
    std::vector<std::string> events;
    platform::AdMediation::InterstitialHandlers h;
    h.loaded = [&](const std::string&, const platform::AdInfo&) { events.push_back("loaded"); };
    h.loadFailed = [&](const std::string&, const platform::AdErrorInfo& e) {
        events.push_back("failed " + e.codeName);
    };
    h.displayed = [&](const std::string&, const platform::AdInfo&) { events.push_back("displayed"); };
    h.displayFailed = [&](const std::string&, const platform::AdErrorInfo& e, const platform::AdInfo&) {
        events.push_back("display failed " + e.codeName);
    };
    h.hidden = [&](const std::string&, const platform::AdInfo&) { events.push_back("hidden"); };
    s.ads.SetInterstitialHandlers(h);
    // Loading before InitializeSdk is answered with a failure through the handler, not ignored.
    s.ads.LoadInterstitial("u");
    Tick(2);
    EXPECT_EQ(events, (std::vector<std::string>{"failed Unspecified"})) << "not initialised";
    s.ads.InitializeSdk();
    Tick(2);
    s.ads.LoadInterstitial("u");
    Tick(2);
    s.ads.ShowInterstitial("u");
    Tick(4);
    EXPECT_EQ(events, (std::vector<std::string>{"failed Unspecified", "loaded", "displayed", "hidden",
                                                "display failed AdDisplayFailed"}));

    events.clear();
    // With a fill rate of 0 no load succeeds, and the codes are taken from the list in turn: the
    // third load of three goes back to the first of the two.
    settings.ads.fillRate = 0.0;
    settings.ads.loadErrors = {"NetworkError", "NoNetwork"};
    // New settings reach services already running, and the SDK stays initialised: the failures
    // below carry the listed codes, not the Unspecified of an uninitialised load.
    s.ApplySettings(settings);
    for (int i = 0; i < 3; ++i) {
        s.ads.LoadInterstitial("u");
        Tick(2);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"failed NetworkError", "failed NoNetwork", "failed NetworkError"}));
}

// The queue is a file: an event is in it as soon as LogEvent returns, and the timed upload empties
// it and adds to the count.
TEST_F(LocalServicesTest, AnalyticsQueuesEventsOnlyWhileCollectingAndUploadEmptiesTheQueue) {
    platform::ServiceSettings settings;
    settings.analytics.uploadInterval = 1.0;
    platform::LocalServices& s = Make(settings);
    const fs::path queue = s.analytics.EventsFile();
    s.analytics.SetAnalyticsCollectionEnabled(false);
    s.analytics.LogEvent("off");
    // An event logged while collection is off is dropped, not kept for later: the file is not even
    // created, and the upload count below stays at 1.
    EXPECT_FALSE(fs::exists(queue));
    s.analytics.SetAnalyticsCollectionEnabled(true);
    s.analytics.LogEvent("on", "n", 3);
    EXPECT_NE(Read(queue).find(R"("name":"on")"), std::string::npos);
    // One tick more than the upload interval of one second.
    Tick(61);
    EXPECT_EQ(Read(queue), "");
    EXPECT_EQ(s.analytics.UploadedEventCount(), 1u);

    platform::ServiceTask<std::string> id = s.analytics.GetAnalyticsInstanceId();
    Tick(13);
    ASSERT_TRUE(id.IsCompleted());
    EXPECT_EQ(id.Result().size(), 32u);
    // The file holds the same id as the task's result, with a newline after it.
    EXPECT_EQ(Read(s.analytics.InstanceIdFile()), id.Result() + "\n");
}

// Fetching and activating are separate steps, each a task that completes only after some ticks.
// Fetched values stay hidden until the second step is done.
TEST_F(LocalServicesTest, FetchReadsTheRemoteValuesAndActivates) {
    platform::LocalServices& s = Make();
    platform::ServiceTask<void> fetch = s.analytics.Fetch(std::chrono::seconds(0));
    Tick(31);
    ASSERT_TRUE(fetch.IsCompleted());
    EXPECT_EQ(s.analytics.Info().lastFetchStatus, platform::LastFetchStatus::Success);
    // The fetch has already succeeded here, yet the key still reads as 0, the value of a key that
    // is not known.
    EXPECT_EQ(s.analytics.GetValue("a").AsLong(), 0) << "not active before Activate";
    platform::ServiceTask<bool> activate = s.analytics.Activate();
    Tick(7);
    ASSERT_TRUE(activate.IsCompleted());
    EXPECT_TRUE(activate.Result());
    EXPECT_EQ(s.analytics.GetValue("a").AsLong(), 5);
    EXPECT_EQ(s.analytics.GetValue("b").AsString(), "text");
}

TEST_F(LocalServicesTest, ForgetMeDeletesTheDeviceIdStartedOrNot) {
    platform::LocalServices& s = Make();
    s.attribution.Start(platform::AttributionConfig{"token-xyz", platform::AttributionEnvironment::Production, true,
                                                    platform::AttributionLogLevel::Suppress});
    // Start writes the id file at once, without a tick. Checking it here gives the later absence a
    // meaning.
    ASSERT_TRUE(fs::exists(s.attribution.DeviceIdFile()));
    s.attribution.GdprForgetMe();
    EXPECT_FALSE(fs::exists(s.attribution.DeviceIdFile()));
    EXPECT_FALSE(s.attribution.IsEnabled());
    s.attribution.SetEnabled(true);
    // Forgetting outlasts a later SetEnabled(true): the call is logged but changes nothing.
    EXPECT_FALSE(s.attribution.IsEnabled()) << "a forgotten device stays off";
    // The token is logged only as set, never by its value.
    EXPECT_EQ(s.calls.Calls("attribution"),
              (std::vector<std::string>{"Start(token <set>, Production, Suppress, suppress allowed)", "GdprForgetMe()",
                                        "SetEnabled(true)"}));
}

}  // namespace
