/*
 * Puts a table of addresses through the web-URL check, then drives the static Device calls under a
 * TestWorld whose headless ports record what reaches them. The calls take no world argument, so
 * the world a test declares first decides where they end up. The last test declares a bare World
 * instead, to pin what happens when no port is there to take the call.
 */
#include "engine/ports/Device.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

TEST(DeviceTest, OnlyWellFormedWebAddressesAreWebUrls) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a?b=c#d", true},
        {"https://example.com/%E8%A6%8F%E7%B4%84", true},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@evil.example", false},
        {"https://-rf.example", false},
        {"https://example.com/a b", false},
        {"https://example.com/\"; rm -rf /", false},
        {"https://example.com/$(reboot)`x`", false},
        {"https://example.com/\n", false},
        {"https://例え.jp", false},
        {"", false},
        {"example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebUrl(c.url), c.ok) << c.url;
}

TEST(DeviceTest, OpenUrlRefusesOtherSchemesWithOneWarningAndHandsWebAddressesOn) {
    test::TestWorld tw;
    EXPECT_FALSE(Device::OpenUrl("file:///etc/passwd"));
    EXPECT_TRUE(Device::OpenUrl("https://example.com/terms"));
    EXPECT_THAT(tw.headless.urlOpener.opened, ::testing::ElementsAre("https://example.com/terms"));
    EXPECT_THAT(tw.log.Lines(),
                ::testing::ElementsAre("[Device] not an http or https address, not opened: \"file:///etc/passwd\""));
}

TEST(DeviceTest, VibrateGoesToThePlatformsVibrator) {
    test::TestWorld tw;
    Device::Vibrate(50);
    // Zero and negative lengths leave no trace in the recorded list: of 50, 0, -3 and 300, just 50
    // and 300 arrive, in call order.
    Device::Vibrate(0);
    Device::Vibrate(-3);
    Device::Vibrate(300);
    EXPECT_THAT(tw.headless.vibrator.durations, ::testing::ElementsAre(50, 300));
}

TEST(DeviceTest, WithoutPortsNothingHappens) {
    engine::ScopedLogCapture log;
    engine::Log::SetConsoleEnabled(false);
    {
        World world;
        EXPECT_FALSE(Device::OpenUrl("https://example.com"));
        // Without a port this stays silent, unlike OpenUrl, so the exact match below expects the
        // one URL warning and no second line.
        Device::Vibrate(100);
    }
    engine::Log::SetConsoleEnabled(true);
    EXPECT_THAT(log.Lines(), ::testing::ElementsAre("[Device] no URL opener, not opened: \"https://example.com\""));
}

}  // namespace
