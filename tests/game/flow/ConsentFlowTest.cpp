// Whole-game scenarios of consent and opt-out from the real scene files: the first start asks
// for consent and stores it, a changed policy version asks again, and the opt-out from the main
// game's settings window reaches every service at once and every later start.

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameKit.h"
#include "game/flow/MainGameSceneController.h"
#include "game/flow/PreloadSceneController.h"
#include "game/ui/OptoutWindow.h"
#include "game/ui/PrivacyPolicyWindow.h"

#include <gtest/gtest.h>

namespace {

using game_test::GameRun;
using State = Game::MainGameSceneController::SceneState;

// The helpers here find a window once it is open, work it as a user would, and read back the
// recorded service calls. Start destroys the running game before it builds the next one on the
// same folder, so a second Start within a test is a later start of the same device that knows only
// what the save file holds.
class ConsentFlowTest : public game_test::GameTest {
protected:
    // Gives null both when no active W is found and when one is found that is not open yet, so
    // TickUntil can poll it from the first frame on.
    template <typename W>
    static W* OpenWindow() {
        W* w = engine::Scenes::FindActiveBehaviour<W>();
        return w && w->IsOpen() ? w : nullptr;
    }
    // Turns the window's switch on as a tap does, then presses OK.
    template <typename W>
    static void Confirm(GameRun& g, W& window) {
        // The Toggle component is looked up on the game object of the window's confirmToggle(). A
        // failed ASSERT leaves only Confirm, not the calling test, which goes on to its next line.
        engine::Toggle* background = window.confirmToggle()->gameObject().template GetComponent<engine::Toggle>();
        ASSERT_NE(background, nullptr);
        EXPECT_FALSE(window.okButton()->interactable()) << "OK waits for the switch";
        background->SetIsOn(true);
        EXPECT_TRUE(window.okButton()->interactable());
        g.Seconds(0.5);
        window.okButton()->Press();
    }
    // Compares the call's name alone, whatever the service and arguments.
    static bool Called(const GameRun& g, const std::string& call) {
        for (const platform::CallRecord& r : g.services->calls.Records())
            if (r.call == call) return true;
        return false;
    }
    // Puts the calls of all services into one list in recorded order, so a comparison also checks
    // the order between services.
    static std::vector<std::string> Calls(const GameRun& g) {
        std::vector<std::string> out;
        for (const platform::CallRecord& r : g.services->calls.Records())
            out.push_back(r.service + "." + r.call + "(" + r.args + ")");
        return out;
    }
};

TEST_F(ConsentFlowTest, FirstStartAsksStoresTheVersionAndTheNextStartDoesNotAsk) {
    GameRun& g = Start();
    // No save file was written, so the empty folder stands for a first start. The window has 600
    // frames to open.
    ASSERT_TRUE(g.TickUntil([] { return OpenWindow<Game::PrivacyPolicyWindow>() != nullptr; }, 60 * 10));
    g.Seconds(2);
    EXPECT_EQ(g.services->calls.Calls("analytics"), std::vector<std::string>{}) << "analytics waits for the consent";
    Confirm(g, *OpenWindow<Game::PrivacyPolicyWindow>());
    ASSERT_TRUE(g.TickUntilFree());
    EXPECT_EQ(Game::GameDataUtility::GetUserData()->ConsentPrivacyPolicyVersion(), 1);
    // Checks the file itself, since the line above sees only the value in memory and a later start
    // reads the file.
    EXPECT_NE(ReadSaveFile().find("\"consentPrivacyPolicyVersion\": 1"), std::string::npos) << ReadSaveFile();

    // Start destroys the first run, so g must not be used from here on.
    GameRun& next = Start();
    ASSERT_TRUE(next.TickUntilLine("[PreloadSceneController] OnBuild"));
    next.Tick();
    EXPECT_EQ(OpenWindow<Game::PrivacyPolicyWindow>(), nullptr) << "no window at the next start";
    EXPECT_TRUE(Called(next, "CheckAndFixDependencies"));
    ASSERT_TRUE(next.TickUntilFree());
}

TEST_F(ConsentFlowTest, AChangedPolicyVersionShowsTheUpdateNoticeAndStoresTheCurrentVersion) {
    // The current version is 1, so 0 and 2 lie on both sides of it: a higher stored version asks
    // again just as a lower one does. A save file holding 0 gets the update notice, while no file
    // at all gets the first consent window.
    for (int stored : {0, 2}) {
        SCOPED_TRACE(stored);
        WriteUserData(stored, true, false);
        GameRun& g = Start();
        ASSERT_TRUE(
            g.TickUntil([] { return OpenWindow<Game::PrivacyPolicyUpdateNotificationWindow>() != nullptr; }, 60 * 10));
        EXPECT_EQ(OpenWindow<Game::PrivacyPolicyWindow>(), nullptr);
        Confirm(g, *OpenWindow<Game::PrivacyPolicyUpdateNotificationWindow>());
        ASSERT_TRUE(g.TickUntilFree());
        // The text searched for has a space after the colon, which WriteUserData does not write,
        // so the prepared file cannot match.
        EXPECT_NE(ReadSaveFile().find("\"consentPrivacyPolicyVersion\": 1"), std::string::npos) << ReadSaveFile();
    }
}

TEST_F(ConsentFlowTest, OptOutFromTheSettingsWindowReachesEveryServiceAndEveryLaterStart) {
    WriteUserData(1, true, false);
    GameRun& g = Start();
    ASSERT_TRUE(g.TickUntilFree());
    // By this line the consent handler has made its own calls, so they cannot mix with those of
    // the opt-out recorded below.
    ASSERT_TRUE(g.TickUntilLine("Interstitial loaded: [adUnitId]skillet-interstitial-android"));
    ASSERT_TRUE(g.services->attribution.IsStarted());
    Game::MainGameSceneController* scene = GameRun::MainGame();
    scene->OnSettingButton();
    EXPECT_EQ(scene->State(), State::Setting);
    EXPECT_TRUE(scene->IsRunPaused());
    Game::OptoutWindow* win = engine::Scenes::FindActiveBehaviour<Game::OptoutWindow>();
    ASSERT_NE(win, nullptr);
    g.Seconds(0.5);
    ASSERT_TRUE(win->IsOpen());
    // Leaves only what the switch itself causes in the record.
    g.services->calls.Clear();
    engine::Toggle* toggle = win->confirmToggle();
    ASSERT_NE(toggle, nullptr);
    toggle->SetIsOn(true);
    // No frame has run since the switch was set, so the calls must be made within SetIsOn. Switch
    // on means opted out: do-not-sell becomes true and tracking false.
    EXPECT_EQ(Calls(g), (std::vector<std::string>{"ads.SetDoNotSell(true)", "attribution.GdprForgetMe()",
                                                  "attribution.SetEnabled(false)",
                                                  "analytics.SetAnalyticsCollectionEnabled(false)"}));
    // Frame waits for the save tasks before it ticks, so a save begun in the first frame has
    // landed by the second.
    g.Tick(2);
    EXPECT_NE(ReadSaveFile().find("\"isTrackingEnable\": false"), std::string::npos) << ReadSaveFile();
    win->Close(false);
    g.Seconds(0.5);
    EXPECT_EQ(scene->State(), State::Free);
    EXPECT_FALSE(scene->IsRunPaused());

    GameRun& next = Start();
    // The wait matters: before the consent handler has run, attribution and analytics would be off
    // whatever was stored, and do-not-sell would not have been passed yet.
    ASSERT_TRUE(next.TickUntilLine("Interstitial loaded: [adUnitId]skillet-interstitial-android"));
    EXPECT_FALSE(next.services->attribution.IsStarted());
    EXPECT_FALSE(next.services->analytics.IsCollectionEnabled());
    EXPECT_TRUE(next.services->ads.DoNotSell());
}

}  // namespace
