/*
 * Drives the slide switch and the two consent windows with scripted taps and checks what the user
 * would see. The switch tests measure the knob's offset from the middle of its background, frame
 * by frame. The window tests build an inactive window, hand it its parts, open it and then tap the
 * switch to see the OK button follow. A tap takes two frames, press and release, and frames must
 * pass between two taps on one switch because it is locked while it slides.
 */
#include "UiKit.h"

#include "engine/core/Application.h"
#include "engine/ui/RichTextLabel.h"
#include "game/ui/PrivacyPolicyWindow.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class SlideToggleTest : public test::WorldTest {
protected:
    SlideToggleTest() : kit(tw) {}
    // The knob is anchored at the centre of the background, so 0 is the middle, a negative x is
    // the off side and a positive one the on side.
    float KnobX(Game::SlideToggle& s) { return s.buttonImage()->transform().localPosition().x; }
    ui_test::UiKit kit;
};

TEST_F(SlideToggleTest, TheKnobSlidesToEachSideAndTheBackgroundIsLockedDuringTheSlide) {
    Game::SlideToggle* s = kit.SwitchAt(nullptr, {360, 640}, 0.0f, 0.5f);  // width from the 120 px background
    int changes = 0;
    s->OnChangeValueListener += [&] { ++changes; };
    Tick();
    EXPECT_FLOAT_EQ(KnobX(*s), -60.0f);
    kit.Tap(s->gameObject());
    EXPECT_TRUE(s->IsOn());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(s->bgToggle()->interactable());
    // The tap has used two frames of a 0.5 s slide, which lasts 30, so the knob must be somewhere
    // between the ends.
    const float mid = KnobX(*s);
    EXPECT_GT(mid, -60.0f);
    EXPECT_LT(mid, 60.0f);
    kit.Tap(s->gameObject());  // during the slide: no effect
    EXPECT_TRUE(s->IsOn());
    EXPECT_EQ(changes, 1);
    // 30 frames are the full 0.5 s, after which the knob rests at the end and the background takes
    // taps again.
    Tick(30);
    EXPECT_FLOAT_EQ(KnobX(*s), 60.0f);
    EXPECT_TRUE(s->bgToggle()->interactable());
    kit.Tap(s->gameObject());
    Tick(31);
    EXPECT_FALSE(s->IsOn());
    EXPECT_FLOAT_EQ(KnobX(*s), -60.0f);
    EXPECT_EQ(changes, 2);
}

TEST_F(SlideToggleTest, AMoveWidthAndTheInitialStatePlaceTheKnob) {
    // A move width of 80 puts the ends at -40 and +40 whatever the background's width; starting
    // switched on, the knob is at +40 without a slide.
    Game::SlideToggle* on = kit.SwitchAt(nullptr, {360, 640}, 80.0f, 0.2f, true);
    Tick();
    EXPECT_FLOAT_EQ(KnobX(*on), 40.0f);
    EXPECT_TRUE(on->bgToggle()->IsOn());
}

TEST_F(SlideToggleTest, SetEnableFromCodeNeitherMovesTheKnobNorCallsTheListener) {
    Game::SlideToggle* s = kit.SwitchAt(nullptr, {360, 640});
    int changes = 0;
    s->OnChangeValueListener += [&] { ++changes; };
    s->SetEnable(true);
    // Longer than the default 0.2 s slide (12 frames), so a slide started by mistake would have
    // moved the knob by now.
    Tick(30);
    EXPECT_TRUE(s->IsEnable());
    EXPECT_TRUE(s->bgToggle()->IsOn());
    EXPECT_FLOAT_EQ(KnobX(*s), -60.0f);
    EXPECT_EQ(changes, 0);
}

// A consent window built as the scene data builds it: inactive until opened.
class ConsentWindowTest : public test::WorldTest {
protected:
    ConsentWindowTest() : kit(tw) {}

    // The window component is added last, to an inactive root, so it does not wake before the
    // caller has passed it the parts. Call SetParts and the window's own control setter before
    // Open. Without texts, title and body stay null.
    template <typename W>
    W* Build(bool withTexts) {
        root = kit.Element(nullptr, "Window", {360, 640}, {640, 900});
        root->SetActive(false);
        root->AddComponent<engine::CanvasGroup>();
        ok = kit.ButtonAt(root, "OKButton", {320, 100});
        ok->SetInteractable(false);
        toggle = kit.SwitchAt(root, {320, 250});
        if (withTexts) {
            title = kit.Element(root, "AppNameText", {320, 850}, {600, 60})->AddComponent<engine::TextLabel>();
            title->SetText("<VIEW_APP_NAME>へようこそ");
            body = kit.Element(root, "MainText", {320, 500}, {600, 400})->AddComponent<engine::RichTextLabel>();
            body->SetText("<VIEW_APP_NAME>の<link=\"https://example.com/terms\">利用規約</link>");
        }
        W* w = root->AddComponent<W>();
        return w;
    }

    ui_test::UiKit kit;
    engine::GameObject* root = nullptr;
    engine::Button* ok = nullptr;
    Game::SlideToggle* toggle = nullptr;
    engine::TextLabel* title = nullptr;
    engine::RichTextLabel* body = nullptr;
};

}  // namespace

namespace {

TEST_F(ConsentWindowTest, TheSwitchGatesOkAndTheTitleGetsTheProductName) {
    // The identity is set before the window opens, since its product name replaces the tag in both
    // texts. The link markup in the body must come through unchanged.
    engine::Application::SetIdentity({"Skillet Run", "skillet-run", ""});
    auto* w = Build<Game::PrivacyPolicyWindow>(true);
    w->SetParts(root->GetComponent<engine::CanvasGroup>(), ok, nullptr);
    w->SetControls(toggle, title, body);
    int oks = 0;
    w->OnOKListener += [&](Game::Window*) { ++oks; };
    w->Open(true);
    Tick();
    EXPECT_EQ(title->text(), "Skillet Runへようこそ");
    EXPECT_EQ(body->text(), "Skillet Runの<link=\"https://example.com/terms\">利用規約</link>");
    kit.Tap(ok->gameObject());
    EXPECT_EQ(oks, 0);  // unusable until the switch is on
    kit.Tap(toggle->gameObject());
    // OK follows the switch at the tap itself, not at the end of the slide.
    EXPECT_TRUE(ok->interactable());
    // 15 frames outlast the 12-frame slide; a tap made sooner would meet the locked background and
    // change nothing.
    Tick(15);
    kit.Tap(toggle->gameObject());
    EXPECT_FALSE(ok->interactable());
    Tick(15);
    kit.Tap(toggle->gameObject());
    Tick(15);
    kit.Tap(ok->gameObject());
    EXPECT_EQ(oks, 1);
    // The accepted tap calls the listener once and also closes the window.
    EXPECT_TRUE(w->IsClose());
}

TEST_F(ConsentWindowTest, TheUpdateNoticeGatesOkTheSameWay) {
    auto* w = Build<Game::PrivacyPolicyUpdateNotificationWindow>(false);
    w->SetParts(root->GetComponent<engine::CanvasGroup>(), ok, nullptr);
    w->SetConfirmToggle(toggle);
    w->Open(true);
    Tick();
    EXPECT_FALSE(ok->interactable());
    kit.Tap(toggle->gameObject());
    EXPECT_TRUE(ok->interactable());
    // This window has no title or body, and it must log nothing about that.
    EXPECT_THAT(log.Lines(), ElementsAre());
}

}  // namespace
