// The attribution controller against the local attribution stand-in.

#include "game/services/ServiceTestKit.h"

#include <gtest/gtest.h>

namespace {

using services_test::ServiceWorldTest;
using ATT = Game::AdjustController::ATTAuthorizationStatus;

class AdjustControllerTest : public ServiceWorldTest {};

TEST_F(AdjustControllerTest, StartsInProductionWithLoggingSuppressedAndTheTokenFromTheCredentials) {
    Start();
    EXPECT_EQ(adjust->ATTStatusResult(), ATT::None);
    adjust->StartAdjust();
    EXPECT_TRUE(adjust->IsStarted());
    EXPECT_TRUE(services->attribution.StartedWithToken());
    EXPECT_EQ(services->attribution.Component().logLevel, platform::AttributionLogLevel::Suppress);
    // The call record shows the token as <set>, so the value itself does not appear in a failure
    // message.
    EXPECT_EQ(services->calls.Calls("attribution"),
              (std::vector<std::string>{"Start(token <set>, Production, Suppress, suppress allowed)"}));
}

TEST_F(AdjustControllerTest, OutLogTracksOnlyWhenStartedAndEnabled) {
    Start();
    // The three calls differ in one condition each: not started, started but disabled, started and
    // enabled. Only the last gets through, and the earlier events are dropped rather than queued,
    // since neither turns up once tracking is on.
    adjust->OutLog("before-start");
    adjust->StartAdjust();
    adjust->SetAdjustEnable(false);
    adjust->OutLog("disabled");
    adjust->SetAdjustEnable(true);
    adjust->OutLog("tracked");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[AdjustController] OutLog:tracked"}));
    EXPECT_EQ(services->attribution.TrackedEvents(), (std::vector<std::string>{"tracked"}));
}

TEST_F(AdjustControllerTest, TrackingOffDisablesWithoutStartingAndForgetMeStillReachesTheService) {
    Start();
    adjust->SetAdjustEnable(false);
    adjust->GDPR_ForgetMe();
    EXPECT_FALSE(adjust->IsStarted());
    EXPECT_FALSE(services->attribution.IsStarted());
    EXPECT_TRUE(services->attribution.IsForgotten());
    EXPECT_FALSE(adjust->IsAdjustEnable());
    // Both calls reach the service although StartAdjust was never called, and no Start record
    // comes with them.
    EXPECT_EQ(services->calls.Calls("attribution"), (std::vector<std::string>{"SetEnabled(false)", "GdprForgetMe()"}));
}

TEST_F(AdjustControllerTest, AuthorisationAnswersOutsideZeroToThreeArePassedOnButNotStored) {
    const struct {
        int32_t answer;
        ATT stored;
    } cases[] = {{2, ATT::Denied}, {3, ATT::Authorized}, {7, ATT::None}, {-1, ATT::None}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Gives each case a fresh controller. Otherwise the Authorized stored for answer 3 would
        // still be there when 7 expects None. The framework's own TearDown then closes the world
        // of the last case.
        TearDown();
        SetUp();
        platform::ServiceSettings settings;
        settings.attribution.authorizationStatus = c.answer;
        Start(settings);
        // Matches none of the answers, so a callback that never ran fails the check below.
        int32_t got = -100;
        adjust->ShowATTDialog([&](int32_t status) { got = status; });
        Seconds(1);
        EXPECT_EQ(got, c.answer);
        EXPECT_EQ(adjust->ATTStatusResult(), c.stored);
        // 9 is out of range as well, and it must leave the stored status as it was: after answer 2
        // it stays Denied and does not fall back to None.
        adjust->OnTrackingAuthorizationCompletion(9);
        EXPECT_EQ(adjust->ATTStatusResult(), c.stored);
    }
}

}  // namespace
