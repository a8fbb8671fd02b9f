/*
 * Drives simulated touches, mouse input and collision callbacks through the framework's input
 * components, and checks the events, vibrations and opened addresses that result. The base fixture
 * sets up a canvas and an event system, and a second fixture adds a label with links on top. Input
 * takes effect frame by frame: a test sets a press or release, then calls Tick() so that the UI
 * sees it, and a click needs a frame for each half. Opened addresses and vibrations are recorded
 * by the headless device in tw.headless.
 */
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/UiSystem.h"
#include "framework/CollisionEventTrigger.h"
#include "framework/InputUtility.h"
#include "framework/PhoneVibrate.h"
#include "framework/PointerEventTrigger.h"
#include "framework/TouchPointerLink.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace engine;
namespace InputUtility = TavikLib::InputUtility;

namespace {

class PointerTriggerTest : public test::WorldTest {
protected:
    PointerTriggerTest() {
        Assets::SetRoot(std::string(SKILLET_SOURCE_DIR) + "/assets");
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    GameObject* Element(const std::string& name, glm::vec2 center, glm::vec2 size) {
        GameObject* go = canvas->CreateChild(name);
        // The third argument puts the element's middle at `center`, so a press at the same
        // coordinates hits it.
        go->AddComponent<RectTransform>()->SetFixed({0, 0}, size, center);
        return go;
    }
    GameObject* canvas = nullptr;
};

TEST_F(PointerTriggerTest, DownHoldAndUpEventsInOrder) {
    GameObject* pad = Element("Pad", {360, 640}, {200, 200});
    pad->AddComponent<Image>();
    auto* trigger = pad->AddComponent<TavikLib::PointerEventTrigger>();
    std::vector<std::string> events;
    trigger->onPointerDownEvent().AddListener([&] { events.push_back(trigger->IsHold() ? "down held" : "down"); });
    trigger->onPointerHoldEvent().AddListener([&] { events.push_back("hold"); });
    trigger->onPointerUpEvent().AddListener([&] { events.push_back(trigger->IsHold() ? "up held" : "up"); });
    Tick();
    tw.input.Press(0, {360, 640});
    Tick(3);  // the press frame and two more
    tw.input.Release(0);
    Tick(2);
    // Three frames held give three holds, the first in the press frame itself, and the release
    // frame adds none. IsHold() is still false inside the down listener and still true inside the
    // up listener, so the flag changes only after each event has fired.
    EXPECT_THAT(events, ::testing::ElementsAre("down", "hold", "hold", "hold", "up held"));
    // A press without a release keeps the hold firing.
    events.clear();
    tw.input.Press(0, {360, 640});
    Tick(5);
    // The new press also adds a "down", so the holds are counted instead of comparing the whole
    // list.
    EXPECT_EQ(std::count(events.begin(), events.end(), "hold"), 5);
    // The trigger's press belongs to the UI.
    EXPECT_TRUE(EventSystem::IsPressOwnedByUi());
    // IsPointerHeld() leaves out a press the UI owns, while IsAnyTouchOn() reports the touch
    // whoever owns it.
    EXPECT_FALSE(InputUtility::IsPointerHeld());
    EXPECT_TRUE(InputUtility::IsAnyTouchOn());
}

TEST_F(PointerTriggerTest, CollisionCallbacksForwardTheirArgumentAndUnsetOnesAreDropped) {
    GameObject* go = GameObject::Create("Body");
    auto* trigger = go->AddComponent<TavikLib::CollisionEventTrigger>();
    auto* other = GameObject::Create("Other")->AddComponent<SphereCollider>();
    std::vector<std::string> calls;
    trigger->OnTriggerEnterListener += [&](Collider& c) { calls.push_back("enter " + c.gameObject().name()); };
    trigger->OnCollisionExitListener += [&](const Collision&) { calls.push_back("contact exit"); };
    Collision contact;
    // The callbacks are called directly, with no physics step. Six are called and two have
    // listeners, so exactly two calls arrive and the other four must pass without a log line.
    trigger->OnTriggerEnter(*other);
    trigger->OnTriggerStay(*other);  // nobody listens: dropped
    trigger->OnTriggerExit(*other);
    trigger->OnCollisionEnter(contact);
    trigger->OnCollisionStay(contact);
    trigger->OnCollisionExit(contact);
    EXPECT_THAT(calls, ::testing::ElementsAre("enter Other", "contact exit"));
    EXPECT_THAT(log.Lines(), ::testing::ElementsAre());
}

TEST_F(PointerTriggerTest, PhoneVibrateDurationsAndValuesOutOfRange) {
    using Type = TavikLib::PhoneVibrate::VibrateType;
    TavikLib::PhoneVibrate::Vibrate(Type::Short);
    TavikLib::PhoneVibrate::Vibrate(Type::Middle);
    TavikLib::PhoneVibrate::Vibrate(Type::Long);
    TavikLib::PhoneVibrate::Vibrate(static_cast<Type>(3));
    TavikLib::PhoneVibrate::Vibrate(static_cast<Type>(-1));
    TavikLib::PhoneVibrate::Vibrate(1234);
    // The values 3 and -1 lie outside the enum and leave no entry. The plain number 1234 goes
    // through unchanged as a duration.
    EXPECT_THAT(tw.headless.vibrator.durations, ::testing::ElementsAre(50, 100, 300, 1234));
}

TEST_F(PointerTriggerTest, TheMouseButtonActsAsFingerZero) {
    tw.input.SetPointer({100, 200}, false);
    Tick();
    EXPECT_EQ(InputUtility::GetTouchPos(0), glm::vec2(0, 0));  // nothing down: (0, 0)
    EXPECT_FALSE(InputUtility::IsAnyTouchOn());
    EXPECT_EQ(InputUtility::GetPointerPos(), glm::vec2(100, 200));
    tw.input.SetPointer({100, 200}, true);
    Tick();
    EXPECT_EQ(InputUtility::GetTouchPos(0), glm::vec2(100, 200));
    EXPECT_TRUE(InputUtility::IsAnyTouchOn());
    EXPECT_TRUE(InputUtility::IsPointerHeld());  // nothing of the UI there
    tw.input.SetPointer({110, 200}, false);
    Tick();
    // The pointer moved from x 100 to x 110 as it was let go, and the new place is still reported
    // for this one frame. A frame later the result is (0, 0), which a touch in that very corner
    // would give as well.
    EXPECT_EQ(InputUtility::GetTouchPos(0), glm::vec2(110, 200));  // the release frame
    Tick();
    EXPECT_EQ(InputUtility::GetTouchPos(0), glm::vec2(0, 0));
}

class TouchPointerLinkTest : public PointerTriggerTest {
protected:
    // A policy text with one web link and one that is no web address.
    TavikLib::TouchPointerLink* Policy() {
        GameObject* go = Element("MainText", {360, 640}, {640, 200});
        go->SetActive(false);  // wakes once the label is set, as scene data does
        label = go->AddComponent<RichTextLabel>();
        label->SetFontSize(32);
        // Tags make no glyphs, so At() counts only the visible characters: 0 to 3 are the first
        // link, 4 is the text between the links, 5 and 6 are the second link.
        label->SetText("<link=\"https://example.com/terms\">利用規約</link>と<link=\"file:///etc/passwd\">これ</link>");
        auto* link = go->AddComponent<TavikLib::TouchPointerLink>();
        link->SetText(label);
        go->SetActive(true);
        Tick();
        return link;
    }
    // The screen point of the middle of glyph `index`.
    glm::vec2 At(size_t index) {
        const UiRect rect = UiSystem::RectOf(label->gameObject(), *canvas->GetComponent<Canvas>());
        // The layout is asked for at the size the element has on the canvas, so that line breaks
        // and pen positions match what is shown. Policy() must have run first, since it sets
        // `label`, and `index` must be below the glyph count.
        const TextLayout& layout = label->Layout(rect.size());
        const LaidGlyph& g = layout.glyphs()[index];
        // Half the advance reaches the middle of the glyph: a pen at x 64 with an advance of 32
        // gives 80. The 8 moves the point off the pen's own line and into the glyph.
        return rect.min + glm::vec2(g.pen.x + g.advance * 0.5f, g.pen.y + 8.0f);
    }
    RichTextLabel* label = nullptr;
};

TEST_F(TouchPointerLinkTest, ATapOnALinkOpensItsAddress) {
    Policy();
    tw.input.Press(0, At(1));
    Tick();
    tw.input.Release(0);
    Tick();
    EXPECT_THAT(tw.headless.urlOpener.opened, ::testing::ElementsAre("https://example.com/terms"));
    // A tap beside the links, on the same label, opens nothing.
    tw.input.Press(0, At(4));  // "と"
    Tick();
    tw.input.Release(0);
    Tick();
    // `opened` keeps the address from the first tap, so a size still at 1 means that the second
    // tap added nothing.
    EXPECT_EQ(tw.headless.urlOpener.opened.size(), 1u);
}

TEST_F(TouchPointerLinkTest, AMouseClickOnALinkOpensItToo) {
    Policy();
    // Uses the mouse pointer instead of a touch. Both halves of the click stay on one glyph of the
    // first link.
    tw.input.SetPointer(At(2), true);
    Tick();
    tw.input.SetPointer(At(2), false);
    Tick();
    EXPECT_THAT(tw.headless.urlOpener.opened, ::testing::ElementsAre("https://example.com/terms"));
}

TEST_F(TouchPointerLinkTest, ALinkThatIsNoWebAddressIsNotOpened) {
    Policy();
    tw.input.Press(0, At(5));  // "これ"
    Tick();
    tw.input.Release(0);
    Tick();
    EXPECT_TRUE(tw.headless.urlOpener.opened.empty());
    // The refusal is logged under [Device], not by the link component, so the check of the address
    // sits behind the call that opens it.
    EXPECT_THAT(log.Lines(),
                ::testing::ElementsAre("[Device] not an http or https address, not opened: \"file:///etc/passwd\""));
}

TEST_F(TouchPointerLinkTest, WithoutALabelOneWarningAndClicksAreIgnored) {
    GameObject* go = Element("Link", {360, 640}, {200, 200});
    // With no label on the object, the image gives the press something to hit.
    go->AddComponent<Image>();
    go->AddComponent<TavikLib::TouchPointerLink>();
    Tick();
    tw.input.Press(0, {360, 640});
    Tick();
    tw.input.Release(0);
    Tick();
    EXPECT_TRUE(tw.headless.urlOpener.opened.empty());
    // The match is exact: one warning for the whole run, with no second one for the click.
    EXPECT_THAT(log.Lines(), ::testing::ElementsAre("[TouchPointerLink] RichTextLabelの設定がありません"));
}

}  // namespace
