// The main game scene from the real scene files and maps with the local service stand-ins: the
// banner during play, the interstitial at the goal and the reload, and the ways the ad service
// and the scene manager can fail it.

#include "framework/SystemUtility.h"
#include "game/flow/GameKit.h"
#include "game/flow/MainGameSceneController.h"
#include "game/services/AppLovinMaxController.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/play/PanFraming.h"
#include "game/play/Player.h"
#include "game/ui/OptoutWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using game_test::GameRun;
using State = Game::MainGameSceneController::SceneState;

// Tests start from a played stage with the ad service set up by its settings, reach the goal with
// PlayToGoal, and then judge the result by the number of scene changes and the controller's state.
// Times are counted in frames of 1/60 s from the goal, since PlayToGoal returns as soon as the
// scene has left Free.
class MainGameTest : public game_test::GameTest {
protected:
    // A consented user in the main game's first stage, with the ad service ready.
    GameRun& StartInStage(platform::ServiceSettings settings = {}) {
        // Version 1 is the current one, so no consent window holds up the start.
        WriteUserData(1, true, false);
        GameRun& g = Start(settings);
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_TRUE(g.TickUntilFree());
        EXPECT_TRUE(g.TickUntil([&] { return g.services->ads.IsInitialized(); }, 60 * 5));
        g.Seconds(1);  // the first interstitial has loaded (or failed)
        // Comes last so that the change from the preload scene is not counted and the first reload
        // gives 1. A second call on the same run would add another listener and count each change
        // twice.
        g.CountChanges();
        return g;
    }
};

TEST_F(MainGameTest, GoalWithAReadyAdReloadsOnlyAfterTheAdIsClosed) {
    platform::ServiceSettings settings;
    settings.ads.displayTime = 3.0;
    GameRun& g = StartInStage(settings);
    EXPECT_TRUE(g.services->ads.IsBannerVisible()) << "the banner shows while the stage is played";
    ASSERT_TRUE(g.PlayToGoal());
    Game::MainGameSceneController* scene = GameRun::MainGame();
    ASSERT_NE(scene, nullptr);
    // Taken now, because the controller is gone after the reload and scene must not be used then.
    const uint64_t first = scene->InstanceId();  // an address may be reused; an id never is
    EXPECT_EQ(scene->State(), State::ShowInterstitial);
    EXPECT_FALSE(g.services->ads.IsBannerVisible());
    g.Seconds(1);
    EXPECT_TRUE(g.services->ads.IsShowingInterstitial());
    EXPECT_EQ(g.changes, 0) << "no reload while the ad is up";
    // Now 3.5 s after the goal, past the 3 s the ad is displayed.
    g.Seconds(2.5);
    EXPECT_FALSE(g.services->ads.IsShowingInterstitial());
    EXPECT_EQ(g.changes, 1);
    ASSERT_TRUE(g.TickUntilFree());
    ASSERT_NE(GameRun::MainGame(), nullptr);
    EXPECT_NE(GameRun::MainGame()->InstanceId(), first) << "a fresh controller for the next stage";
}

TEST_F(MainGameTest, GoalWithoutAReadyAdReloadsInTheSameFrame) {
    platform::ServiceSettings settings;
    // With a fill rate of 0 no interstitial gets loaded, so there is nothing to show at the goal.
    settings.ads.fillRate = 0.0;
    GameRun& g = StartInStage(settings);
    ASSERT_TRUE(g.PlayToGoal());
    // No frame has run since PlayToGoal saw the scene leave Free, so the change must have begun in
    // that same frame.
    EXPECT_EQ(GameRun::MainGame()->State(), State::None);
    EXPECT_EQ(g.changes, 1);
    EXPECT_FALSE(g.services->ads.IsBannerVisible());
    ASSERT_TRUE(g.TickUntilFree());
}

TEST_F(MainGameTest, AnAdReportedBothFailedAndHiddenReloadsOnce) {
    platform::ServiceSettings settings;
    settings.ads.hiddenAndDisplayFailed = true;
    settings.ads.displayTime = 0.5;
    GameRun& g = StartInStage(settings);
    ASSERT_TRUE(g.PlayToGoal());
    ASSERT_TRUE(g.TickUntil([&] { return g.changes > 0; }, 60 * 3));
    // Waits on after the first reload, so that a second one caused by the other callback would be
    // counted.
    g.Seconds(3);
    EXPECT_EQ(g.changes, 1);
}

TEST_F(MainGameTest, AShowThatIsNeverAnsweredGoesOnAfterTenSeconds) {
    platform::ServiceSettings settings;
    settings.ads.showNeverAnswers = true;
    GameRun& g = StartInStage(settings);
    ASSERT_TRUE(g.PlayToGoal());
    // 9.9 s are 594 frames and the 0.2 s below are 12 more, so the two checks stand at frames 594
    // and 606, on both sides of the limit at 600.
    g.Seconds(9.9);
    EXPECT_EQ(g.changes, 0);
    g.Seconds(0.2);
    EXPECT_EQ(g.changes, 1);
    EXPECT_TRUE(g.tw.log.Contains("[MainGameSceneController] no answer to the interstitial after 10 s; next stage"));
    // The next interstitial loads as after any other show, so the next goal shows one again.
    const std::string unit = Game::AppLovinMaxController::Instance()->GetInterstitialAdUnitId();
    EXPECT_TRUE(g.TickUntil([&] { return g.services->ads.IsInterstitialReady(unit); }, 60 * 2));
}

TEST_F(MainGameTest, ADisplayedAdWaitsForItsCloseHoweverLong) {
    platform::ServiceSettings settings;
    settings.ads.displayTime = 30.0;
    GameRun& g = StartInStage(settings);
    ASSERT_TRUE(g.PlayToGoal());
    // Twice the ten-second limit: that limit is for a show without an answer and must not cut off
    // an ad that is on the screen. The reload is due after 30 s, and the last check stands at 31
    // s.
    g.Seconds(20);
    EXPECT_EQ(g.changes, 0);
    EXPECT_TRUE(g.services->ads.IsShowingInterstitial());
    g.Seconds(11);
    EXPECT_EQ(g.changes, 1);
}

TEST_F(MainGameTest, ALateAdCallbackAfterTheSceneIsGoneDoesNothing) {
    GameRun& g = StartInStage();
    ASSERT_TRUE(g.PlayToGoal());
    ASSERT_TRUE(g.TickUntil([&] { return g.changes > 0; }, 60 * 5));
    // The new stage is in Free, so a stale handler that still acted would show as a second change
    // or as a new controller pulled out of Free.
    ASSERT_TRUE(g.TickUntilFree());
    // The last scene's handlers fire again into a controller that is gone.
    Game::AppLovinMaxController* ads = Game::AppLovinMaxController::Instance();
    TavikLib::SystemUtility::SafeCall(ads->OnInterstitialHidden);
    TavikLib::SystemUtility::SafeCall(ads->OnInterstitialFailedToDisplay);
    TavikLib::SystemUtility::SafeCall(ads->OnInterstitialDisplayed);
    g.Seconds(1);
    EXPECT_EQ(g.changes, 1);
    EXPECT_EQ(GameRun::MainGame()->State(), State::Free);
}

TEST_F(MainGameTest, AReloadAskedDuringASceneChangeIsAskedAgainWhenItEnds) {
    // StartInStage is not used here, because its extra second of waiting could let the fade-in
    // end.
    WriteUserData(1, true, false);
    GameRun& g = Start();
    // The stage's build has ended but the change (its fade-in) still runs.
    ASSERT_TRUE(g.TickUntilFree());
    ASSERT_TRUE(GameRun::IsChanging());
    g.CountChanges();
    GameRun::MainGame()->ToNextStage();
    // The request made during the running change begins nothing by itself; the count reaches 1
    // only when it is made again after the change.
    EXPECT_EQ(g.changes, 0);
    ASSERT_TRUE(g.TickUntil([&] { return g.changes == 1; }, 60 * 2));
    ASSERT_TRUE(g.TickUntilFree());
}

TEST_F(MainGameTest, TenStagesInARow) {
    platform::ServiceSettings settings;
    settings.ads.displayTime = 1.0;
    GameRun& g = StartInStage(settings);
    for (int stage = 0; stage < 10; ++stage) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(g.PlayToGoal());
        // The count runs on over all stages, so after stage 0 it must be 1 and after stage 9 it
        // must be 10.
        ASSERT_TRUE(g.TickUntil([&] { return g.changes == stage + 1; }, 60 * 15));
        ASSERT_TRUE(g.TickUntilFree());
    }
    EXPECT_TRUE(g.tw.log.Sink().Lines(engine::LogLevel::Error).size() <= 1) << "only the missing consent window";
}

}  // namespace

namespace {

TEST_F(MainGameTest, AFailedBuildEndsTheChangeAndTriesAgainLaterNotInALoop) {
    WriteUserData(1, true, false);
    GameRun& g = Start();
    // A main game scene whose run-game manager is missing: every build fails.
    engine::Scenes::RegisterBuilder("MainGame", [](engine::Scene) {
        // The controller stands alone in the scene. The builder is registered after Start but
        // before the test's first tick, so the first build of the main game already uses it.
        engine::GameObject::Create("MainGameSceneController")->AddComponent<Game::MainGameSceneController>();
    });
    const std::string failed = "[MainGaemSceneController]RunGameManagerの構築に失敗しました";
    ASSERT_TRUE(g.TickUntilLine(failed));
    // A change that stayed open after the failed build would block later ones, since a reload
    // asked for during a change does not begin.
    ASSERT_TRUE(g.TickUntil([] { return !GameRun::IsChanging(); }, 60 * 3)) << "the change has ended";
    g.CountChanges();
    // The three waits add up to 35 s, which fits into the 40 s. Retrying at a fixed 5 s would give
    // about seven changes instead, and a loop far more.
    g.Seconds(40);
    // Tried again after 5, 10 and 20 s.
    EXPECT_EQ(g.changes, 3);
    const std::vector<std::string> errors = g.tw.log.Sink().Lines(engine::LogLevel::Error);
    // Four lines are the first failure and three retries. The count compares whole log lines, not
    // parts of them.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), failed), 4);
}

// The settings window opened during Free: a tap on its panel, off its controls, neither starts
// the run nor hides the start guide; once the window is closed the same tap starts it.
TEST_F(MainGameTest, ATapOnTheOpenSettingsWindowDoesNotStartTheRun) {
    GameRun& g = StartInStage();
    // The centre in canvas coordinates, which tap hands to the input unchanged.
    auto centre = [](const engine::GameObject& go) {
        return engine::UiSystem::RectOf(go, *engine::UiSystem::CanvasOf(go)).center();
    };
    // One frame with the finger down and one with it up, so the game sees both the press and the
    // release.
    auto tap = [&](glm::vec2 p) {
        g.tw.input.Press(0, p);
        g.Tick();
        g.tw.input.Release(0);
        g.Tick();
    };
    Game::OptoutWindow* window = nullptr;
    // Looks through the roots of all scenes and keeps the first window found, as it is needed
    // before the button has opened it.
    for (engine::Scene scene : engine::Scenes::All())
        for (engine::GameObject* root : scene.RootObjects())
            if (!window) window = root->GetComponentInChildren<Game::OptoutWindow>(true);
    ASSERT_NE(window, nullptr);
    const engine::GameObject* canvas = window->gameObject().parent();
    tap(centre(*canvas->Find("SafeArea/SettingButton")));
    // Both conditions are needed: the window must count as open and its opening must have ended
    // before it is tapped.
    ASSERT_TRUE(g.TickUntil([&] { return window->IsOpen() && !window->IsDoingChange(); }, 60));
    const engine::GameObject* panel = window->gameObject().Find("Panel");
    const engine::UiRect rect = engine::UiSystem::RectOf(*panel, *engine::UiSystem::CanvasOf(*panel));
    // 20 units in from the panel's lowest corner on both axes, a point that lies on the panel but
    // off its controls.
    const glm::vec2 onPanel = rect.min + glm::vec2(20.0f, 20.0f);
    tap(onPanel);
    // Half a second more, so that a start that came a little late would still be noticed.
    g.Tick(30);
    const Game::Player* player = engine::Scenes::FindActiveBehaviour<Game::Player>();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->isStart());
    EXPECT_TRUE(canvas->Find("StartTapSwipeGuide/GuideBar")->activeSelf());

    tap(centre(*window->gameObject().Find("Panel/CloseButton")));
    ASSERT_TRUE(g.TickUntil([&] { return window->IsClose() && !window->IsDoingChange(); }, 60));
    // The same point as before now starts the run, which shows that the open window held the tap
    // back and not the position.
    tap(onPanel);
    EXPECT_TRUE(player->isStart());
}

// The start guide's text reads on its panel (contrast of at least 4.5:1 over the counter's cream)
// and stands clear of the hand that holds the pan.
TEST_F(MainGameTest, TheStartGuideTextReadsAndStandsClearOfTheHand) {
    GameRun& g = StartInStage();
    const Game::Player* player = engine::Scenes::FindActiveBehaviour<Game::Player>();
    ASSERT_NE(player, nullptr);
    const engine::GameObject* panel = nullptr;
    for (engine::Scene scene : engine::Scenes::All())
        for (engine::GameObject* root : scene.RootObjects())
            if (!panel && root->name() == "UICanvas") panel = root->Find("StartTapSwipeGuide/GuideBar/GuidePanel");
    ASSERT_NE(panel, nullptr);
    const engine::GameObject* text = panel->Find("GuideText");
    ASSERT_NE(text, nullptr);

    // Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted.
    // White gives 1 and black 0, so with the 0.05 added below their contrast is 1.05 / 0.05 = 21.
    const auto luminance = [](glm::vec3 c) {
        const auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    const glm::vec4 back = panel->GetComponent<engine::Image>()->color();
    const glm::vec3 cream(1.0f, 241.0f / 255.0f, 214.0f / 255.0f);
    // The panel may be see-through, so the text is judged against the panel blended over the
    // cream: alpha 0 leaves the cream, alpha 1 the panel's own colour.
    const glm::vec3 behind = glm::mix(cream, glm::vec3(back), back.a);
    const glm::vec3 ink = glm::vec3(text->GetComponent<engine::TextLabel>()->color());
    const float a = luminance(ink) + 0.05f;
    const float b = luminance(behind) + 0.05f;
    // Larger over smaller, so the check holds for dark text on light and for light text on dark.
    EXPECT_GE(std::max(a, b) / std::min(a, b), 4.5f);

    const engine::UiRect r = engine::UiSystem::RectOf(*panel, *engine::UiSystem::CanvasOf(*panel));
    const std::optional<engine::UiRect> hand =
        Game::ScreenBox(player->gameObject(), *engine::Camera::main(), engine::Screen::size());
    // ScreenBox can come back empty, and the hand's box is dereferenced below.
    ASSERT_TRUE(hand.has_value());
    // Two boxes are apart when a gap lies between them on at least one axis. Boxes whose edges
    // just touch do not count as apart.
    const bool apart = r.max.y < hand->min.y || r.min.y > hand->max.y || r.max.x < hand->min.x || r.min.x > hand->max.x;
    EXPECT_TRUE(apart) << "panel " << r.min.y << ".." << r.max.y << ", hand " << hand->min.y << ".." << hand->max.y;
    (void)g;
}

}  // namespace
