/*
 * Checks the opt-out window against real user data saved in a temporary folder. SetUp creates the
 * user data, builds the window's tree while it is inactive and hands over its parts; each test
 * then opens the window and taps. The choice changes in memory at once, but the save ends some
 * frames later, so tests wait with TickUntil before they look at the success text or the file.
 */
#include "UiKit.h"

#include "game/data/DataTestSupport.h"
#include "game/ui/OptoutWindow.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The opt-out window built in code, with the user data of a temporary folder.
class OptoutWindowTest : public gamedata_test::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // The user data must exist before any test calls User(), which dereferences it without a
        // check.
        ASSERT_TRUE(RunToEnd(Game::GameDataUtility::CreateGDDInstance()));
        kit = std::make_unique<ui_test::UiKit>(tw);
        root = kit->Element(nullptr, "OptoutWindow", {360, 640}, {640, 860});
        root->SetActive(false);
        auto* group = root->AddComponent<engine::CanvasGroup>();
        close = kit->ButtonAt(root, "CloseButton", {320, 100});
        engine::GameObject* toggleObject = kit->Element(root, "ConfirmToggle", {100, 300}, {72, 72});
        toggleObject->AddComponent<engine::Image>();
        toggle = toggleObject->AddComponent<engine::Toggle>();
        check = kit->Element(toggleObject, "ToggleCheckImage", {36, 36}, {48, 48});
        // The tick is a separate child object that starts hidden. Neither it nor the success text
        // is passed to the window below, so keep their names and places in the tree when changing
        // this setup.
        check->SetActive(false);
        success = kit->Element(root, "SuccessText", {320, 200}, {500, 80});
        success->SetActive(false);
        window = root->AddComponent<Game::OptoutWindow>();
        // The null is the OK button: this window has just a close button.
        window->SetParts(group, nullptr, close);
        window->SetConfirmToggle(toggle);
        log.Clear();
    }
    void TearDown() override {
        // The kit holds a reference to the test world, so it goes before the base class takes down
        // its state.
        kit.reset();
        DataFolderTest::TearDown();
    }
    Game::GDDUserData& User() { return *Game::GameDataUtility::GetUserData(); }

    std::unique_ptr<ui_test::UiKit> kit;
    engine::GameObject* root = nullptr;
    engine::Button* close = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::GameObject* check = nullptr;
    engine::GameObject* success = nullptr;
    Game::OptoutWindow* window = nullptr;
};

TEST_F(OptoutWindowTest, SwitchingOnOptsOutSavesAndLocksTheToggle) {
    window->Open(true);
    EXPECT_TRUE(toggle->interactable());
    EXPECT_FALSE(check->activeSelf());
    kit->Tap(toggle->gameObject());
    // Both flags change together, at the tap, before anything is written to disk.
    EXPECT_TRUE(User().IsDoNotSellMyInformation());
    EXPECT_FALSE(User().IsTrackingEnable());
    EXPECT_TRUE(check->activeSelf());
    EXPECT_FALSE(toggle->interactable());
    // The success text waits until the choice is stored.
    ASSERT_TRUE(TickUntil([&] { return success->activeSelf(); }));
    // The save has ended by the time the text shows, so the file can be read without meeting a
    // half-finished write.
    EXPECT_FALSE(User().IsRunning());
    const std::string saved = gamedata_test::ReadText(SavePath());
    EXPECT_THAT(saved, HasSubstr("\"isTrackingEnable\": false"));
    EXPECT_THAT(saved, HasSubstr("\"isDoNotSellMyInformation\": true"));
    // No service controllers in this world: one line each, the save is not held up.
    EXPECT_TRUE(log.Contains("[TrackingOptOut] no AppLovinMaxController: the ads do not hear of the opt-out"));
    EXPECT_TRUE(log.Contains("[TrackingOptOut] no AdjustController: attribution does not hear of the opt-out"));
    // Locked: a second tap changes nothing.
    kit->Tap(toggle->gameObject());
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(OptoutWindowTest, AUserWhoAlreadyOptedOutSeesTheTickAndALockedToggle) {
    // Set before Open, because the window takes the tick and the lock from the stored choice when
    // it opens.
    User().SetDoNotSellMyInformation(true);
    window->Open(false);
    EXPECT_TRUE(check->activeSelf());
    EXPECT_FALSE(toggle->interactable());
    EXPECT_FALSE(success->activeSelf());
    // Gives the opening time to finish, so that it is the lock that refuses the tap.
    Tick(20);
    kit->Tap(toggle->gameObject());
    // The tick is visible although the toggle is off: it shows the stored choice, not the toggle's
    // value. The success text stays hidden because nothing was changed in this window.
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(success->activeSelf());
}

TEST_F(OptoutWindowTest, TheSuccessTextStaysAfterTheWindowClosesAndOpensAgain) {
    window->Open(true);
    kit->Tap(toggle->gameObject());
    // Closes the window straight after the choice, without waiting for the save.
    kit->Tap(close->gameObject());
    // The save runs on a worker: the text shows once it is stored, whether or not the window is still open.
    ASSERT_TRUE(TickUntil([&] { return !window->IsDoingChange() && success->activeSelf(); }));
    // activeSelf is an object's own flag, so the success text can be on while its window is
    // inactive.
    EXPECT_FALSE(root->activeSelf());
    window->Open(true);
    // Opening again must not reset the text once a choice made here has been stored.
    EXPECT_TRUE(success->activeSelf());
    EXPECT_TRUE(check->activeSelf());
}

}  // namespace
