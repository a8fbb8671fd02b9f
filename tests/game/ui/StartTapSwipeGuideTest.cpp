/*
 * Checks the swinging finger of the start guide and the touch that ends it. Guide() builds a bar
 * with a finger on it and wakes the component when its parts are set; the tests then count frames
 * of 1/60 s and compare the finger's offset from the bar's middle. A touch hides the guide, unless
 * it lands on a button.
 */
#include "UiKit.h"

#include "engine/ui/Button.h"
#include "game/ui/StartTapSwipeGuide.h"

#include <gmock/gmock.h>

namespace {

class StartTapSwipeGuideTest : public test::WorldTest {
protected:
    StartTapSwipeGuideTest() : kit(tw) {}

    // A 400-wide bar with a finger on it; the bar starts inactive when asked.
    Game::StartTapSwipeGuide* Guide(float loopTime, float moveWidth, bool barActive = true) {
        engine::GameObject* holder = kit.Element(nullptr, "StartTapSwipeGuide", {360, 640}, {720, 1280});
        // Kept inactive until SetParts has run, so the guide never wakes without its bar and
        // finger.
        holder->SetActive(false);
        bar = kit.Element(holder, "GuideBar", {360, 270}, {400, 24});
        bar->SetActive(barActive);
        finger = kit.Element(bar, "GuideFinger", {200, 12}, {96, 96});
        // Anchors the finger at the bar's centre, so its local x runs from -200 to +200 on the
        // 400-wide bar.
        finger->GetComponent<engine::RectTransform>()->SetFixed({0.5f, 0.5f}, {96, 96});
        auto* guide = holder->AddComponent<Game::StartTapSwipeGuide>();
        guide->SetParts(bar, finger, loopTime, moveWidth);
        holder->SetActive(true);
        return guide;
    }
    float FingerX() const { return finger->transform().localPosition().x; }

    ui_test::UiKit kit;
    engine::GameObject* bar = nullptr;
    engine::GameObject* finger = nullptr;
};

TEST_F(StartTapSwipeGuideTest, TheFingerSwingsAcrossTheBarOneSweepPerHalfLoop) {
    Guide(2.0f, 0.0f);  // width from the bar: -200 .. +200, one second a sweep
    Tick();
    // A sweep covers 400 units in 60 frames, about 6.7 a frame on average, so the tolerance allows
    // for one frame's step.
    EXPECT_NEAR(FingerX(), -200.0f, 7.0f);
    Tick(60);
    EXPECT_NEAR(FingerX(), 200.0f, 7.0f);
    Tick(60);
    EXPECT_NEAR(FingerX(), -200.0f, 7.0f);
    Tick(30);
    EXPECT_NEAR(FingerX(), 0.0f, 10.0f);
}

TEST_F(StartTapSwipeGuideTest, ATouchStopsTheFingerWhereItIsAndHidesTheGuideForGood) {
    Guide(2.0f, 100.0f);
    // A third of the way into the first 60-frame sweep, so a finger that failed to stop would have
    // moved clearly away by the last check.
    Tick(20);
    const float before = FingerX();
    tw.input.Press(0, {100, 900});
    Tick();
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_FALSE(finger->activeSelf());
    tw.input.Release(0);
    Tick(30);
    EXPECT_NEAR(FingerX(), before, 2.0f);
    EXPECT_FALSE(bar->activeSelf());
}

TEST_F(StartTapSwipeGuideTest, AnInactiveBarIsShownAndAPressOnAButtonDoesNotHideIt) {
    Guide(1.0f, 0.0f, false);
    engine::Button* gear = kit.ButtonAt(nullptr, "SettingButton", {650, 1210});
    Tick();
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_TRUE(finger->activeSelf());
    // Held for three frames on the button, the press must leave the guide in place.
    tw.input.Press(0, kit.CenterOf(gear->gameObject()));
    Tick(3);
    EXPECT_TRUE(bar->activeSelf());
    tw.input.Release(0);
    // Ends the first touch, so the next press counts as a new one, this time away from the button.
    Tick(2);
    tw.input.Press(0, {360, 600});
    Tick();
    EXPECT_FALSE(bar->activeSelf());
}

}  // namespace
