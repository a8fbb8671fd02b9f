/*
 * Checks the user interface from input to result: the tests put touches or a mouse pointer into
 * the fake input, tick the world, and look at which listeners were called. Buttons made with
 * ButtonAt add their name to `clicks`, so both the receiver and the order can be compared.
 * Elements are placed by their centre on a 720 by 1280 canvas, children relative to a corner of
 * their parent. Further tests cover canvas scaling and the draw list, including group alpha and
 * the tints of controls.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records the pointer events its object gets.
class PointerProbe final : public Behaviour, public PointerTarget {
public:
    // A mask of the events this object takes. An object that wants none is passed over and its
    // parents are asked instead.
    uint8_t WantedPointerEvents() const override { return kPointerDown | kPointerUp | kPointerClick; }
    void OnPointerDown(const PointerEvent&) override { events->push_back(gameObject().name() + " down"); }
    void OnPointerUp(const PointerEvent&) override { events->push_back(gameObject().name() + " up"); }
    void OnPointerClick(const PointerEvent&) override { events->push_back(gameObject().name() + " click"); }
    // Points to a list owned by the test. It must be set before the first pointer event, because
    // the handlers use it unchecked.
    std::vector<std::string>* events = nullptr;
};

class EventSystemTest : public test::UiTest {
protected:
    // The image gives the pointer something to hit. The listener keeps its own copy of the name,
    // as it is called long after this method has returned.
    Button* ButtonAt(const std::string& name, glm::vec2 center, glm::vec2 size, GameObject* parent = nullptr) {
        Image* image = ImageAt(name, center, size, parent);
        auto* button = image->gameObject().AddComponent<Button>();
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, AClickGoesToTheTopmostElementOnly) {
    ButtonAt("Back", {360, 640}, {400, 400});
    ButtonAt("Front", {360, 640}, {100, 100});  // a later sibling draws over the first
    Tick();
    Tap({360, 640});
    // Back covers x 160 to 560 and y 440 to 840, Front only 310 to 410 and 590 to 690, so this tap
    // reaches Back alone.
    Tap({200, 500});
    Tap({10, 10});  // nothing there
    EXPECT_THAT(clicks, ::testing::ElementsAre("Front", "Back"));
}

TEST_F(EventSystemTest, AClickNeedsDownAndUpOnTheSameElement) {
    ButtonAt("A", {200, 640}, {100, 100});
    ButtonAt("B", {500, 640}, {100, 100});
    Tick();
    tw.input.Press(0, {200, 640});
    Tick();
    // The finger slides from A to B before it lifts. A saw only the press and B only the release,
    // so neither is clicked.
    tw.input.Move(0, {500, 640});
    Tick();
    tw.input.Release(0);
    Tick();
    EXPECT_TRUE(clicks.empty());
    // The mouse's primary button acts the same way when no finger is down.
    tw.input.SetPointer({500, 640}, true);
    Tick();
    tw.input.SetPointer({500, 640}, false);
    Tick();
    EXPECT_THAT(clicks, ::testing::ElementsAre("B"));
}

TEST_F(EventSystemTest, NonInteractableControlsAndGroupsGetNoClick) {
    Button* off = ButtonAt("Off", {200, 640}, {100, 100});
    off->SetInteractable(false);
    GameObject* panel = Element("Panel", {500, 640}, {200, 200});
    auto* group = panel->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    // The position is relative to the panel, 200 by 200 around (500, 640), so the button's centre
    // is at (500, 640) on the canvas, where the taps go.
    ButtonAt("InGroup", {100, 100}, {100, 100}, panel);
    Tick();
    Tap({200, 640});
    Tap({500, 640});
    EXPECT_TRUE(clicks.empty());
    // A press on an unusable control does not belong to the UI.
    tw.input.Press(0, {200, 640});
    Tick();
    EXPECT_FALSE(EventSystem::IsPressOwnedByUi());
    tw.input.Release(0);
    Tick();
    // The button itself was never switched off, so opening the group is enough to make it
    // clickable.
    group->SetInteractable(true);
    Tap({500, 640});
    EXPECT_THAT(clicks, ::testing::ElementsAre("InGroup"));
}

TEST_F(EventSystemTest, ATransparentBlockingGroupStopsPointersAndOneThatDoesNotBlockLetsThemThrough) {
    ButtonAt("Under", {360, 640}, {300, 300});
    GameObject* cover = Element("Cover", {360, 640}, {720, 1280});
    auto* group = cover->AddComponent<CanvasGroup>();
    // Alpha affects only what is drawn: the invisible cover still takes the pointer as long as its
    // group blocks raycasts.
    group->SetAlpha(0.0f);
    cover->AddComponent<Image>();
    Tick();
    Tap({360, 640});
    EXPECT_TRUE(clicks.empty());
    group->SetBlocksRaycasts(false);
    Tap({360, 640});
    EXPECT_THAT(clicks, ::testing::ElementsAre("Under"));
    // A graphic that is no raycast target lets pointers through as well.
    group->SetBlocksRaycasts(true);
    // The group blocks again here, so letting the tap through is the work of the image's own
    // setting.
    cover->GetComponent<Image>()->SetRaycastTarget(false);
    Tap({360, 640});
    EXPECT_THAT(clicks, ::testing::ElementsAre("Under", "Under"));
}

TEST_F(EventSystemTest, EventsGoToTheFirstObjectUpwardsThatWantsThem) {
    std::vector<std::string> events;
    GameObject* parent = Element("Parent", {360, 640}, {300, 300});
    parent->AddComponent<PointerProbe>()->events = &events;
    // Sits in the middle of the parent, at (360, 640) on the canvas, so the tap hits it and the
    // event has to travel up.
    ImageAt("Child", {150, 150}, {100, 100}, parent);  // hit, but wants nothing
    Tick();
    Tap({360, 640});
    // The release is reported before the click.
    EXPECT_THAT(events, ::testing::ElementsAre("Parent down", "Parent up", "Parent click"));
    EXPECT_THAT(log.Lines(), ::testing::ElementsAre());
}

TEST_F(EventSystemTest, ACanvasWithAHigherSortingOrderIsOnTop) {
    GameObject* overlay = GameObject::Create("Overlay");
    // Above the fixture's canvas of order 0, so this order must win over the later creation of
    // "Bottom".
    overlay->AddComponent<Canvas>()->sortingOrder = 10;
    Image* top = overlay->CreateChild("Top")->AddComponent<Image>();
    top->gameObject().AddComponent<RectTransform>()->SetFixed({0, 0}, {100, 100}, {360, 640});
    top->gameObject().AddComponent<Button>()->onClick.AddListener([this] { clicks.push_back("Top"); });
    ButtonAt("Bottom", {360, 640}, {100, 100});  // made later, on the canvas of order 0
    Tick();
    Tap({360, 640});
    EXPECT_THAT(clicks, ::testing::ElementsAre("Top"));
}

TEST_F(EventSystemTest, APressOnAControlBelongsToTheUiUntilItsReleaseFrame) {
    ButtonAt("Gear", {650, 1200}, {88, 88});
    Tick();
    tw.input.Press(0, {650, 1200});
    Tick();
    EXPECT_TRUE(EventSystem::IsPressOwnedByUi());
    EXPECT_TRUE(EventSystem::IsPointerOwnedByUi(0));
    tw.input.Release(0);
    Tick();
    EXPECT_TRUE(EventSystem::IsPressOwnedByUi());  // the release frame still knows
    // One tick after the release frame the press is forgotten.
    Tick();
    EXPECT_FALSE(EventSystem::IsPressOwnedByUi());
    tw.input.Press(0, {100, 100});  // on no element
    Tick();
    EXPECT_FALSE(EventSystem::IsPressOwnedByUi());
}

TEST_F(EventSystemTest, AToggleFlipsOnClickAndShowsItsGraphic) {
    Image* bg = ImageAt("Toggle", {360, 640}, {100, 100});
    auto* toggle = bg->gameObject().AddComponent<Toggle>();
    Image* check = ImageAt("Check", {50, 50}, {40, 40}, &bg->gameObject());
    check->SetRaycastTarget(false);
    // From here on the check mark follows the toggle's state, so it is hidden while the toggle is
    // off.
    toggle->SetGraphic(check);
    std::vector<bool> values;
    // The argument is a variant, and std::get throws if it holds anything but a bool.
    toggle->onValueChanged.AddListener([&](const MethodArg& a) { values.push_back(std::get<bool>(a)); });
    Tick();
    EXPECT_FALSE(check->enabled());
    Tap({360, 640});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->enabled());
    // The graphic follows a silent change too; only the listeners are left out.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    toggle->SetIsOn(false);  // no change, no listener
    Tap({360, 640});
    // Both taps switch the toggle on, because the silent change in between switched it off. That
    // is why no false was recorded.
    EXPECT_THAT(values, ::testing::ElementsAre(true, true));
}

TEST_F(EventSystemTest, WithoutAnEventSystemNothingIsClicked) {
    ButtonAt("Button", {360, 640}, {100, 100});
    Tick();
    // The event system is an ordinary root object, found here by its name, and deactivating it is
    // enough to stop clicks.
    for (Scene scene : world.Scenes())
        for (GameObject* root : scene.RootObjects())
            if (root->name() == "EventSystem") root->SetActive(false);
    Tap({360, 640});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, ACanvasScalesTheReferenceResolutionToTheScreen) {
    Canvas c;
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // The reference is 720 by 1280. Match 0 uses the width ratio, 1 the height ratio, and values
    // between blend them as powers: 1440 by 1280 at 0.5 gives 2^0.5 · 1^0.5 = √2, where a plain
    // average would give 1.5.
    const Case cases[] = {
        {{720, 1280}, 0.0f, 1.0f},
        {{1440, 2560}, 0.0f, 2.0f},
        {{360, 1280}, 0.0f, 0.5f},
        {{360, 1280}, 1.0f, 1.0f},
        {{1440, 1280}, 0.5f, std::sqrt(2.0f)},
    };
    for (const Case& k : cases) {
        c.matchWidthOrHeight = k.match;
        EXPECT_NEAR(c.ScaleFactor(k.screen), k.scale, 1e-5f);
    }
}

TEST_F(EventSystemTest, TheDrawListHoldsImagesAndGlyphRunsWithGroupAlpha) {
    GameObject* panel = Element("Panel", {360, 640}, {400, 400});
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* image = panel->AddComponent<Image>();
    image->SetColor({1, 1, 1, 1});
    auto* label = Element("Label", {200, 200}, {300, 100}, panel)->AddComponent<RichTextLabel>();
    label->SetText("OK <color=#2F6FEB>リンク</color>");
    Tick();
    const UiDrawList& list = tw.world.GetSystem<UiSystem>().BuildDrawList();
    ASSERT_EQ(list.canvases.size(), 1u);
    ASSERT_EQ(list.items.size(), 3u);  // the panel, then two runs of text
    EXPECT_EQ(list.items[0].kind, UiDrawKind::Image);
    // For an image the group's alpha is already multiplied into the colour: 1 × 0.5. Text runs
    // carry it separately in groupAlpha.
    EXPECT_FLOAT_EQ(list.items[0].color.a, 0.5f);
    EXPECT_EQ(list.items[1].kind, UiDrawKind::Text);
    EXPECT_EQ(list.items[1].glyphCount, 3u);  // "OK "
    // Glyphs are counted by character and not by byte: the three kana take 9 bytes in UTF-8.
    EXPECT_EQ(list.items[2].glyphCount, 3u);
    EXPECT_NEAR(list.items[2].color.b, 0xEB / 255.0f, 1e-5f);
    EXPECT_FLOAT_EQ(list.items[2].groupAlpha, 0.5f);
    // All runs share one glyph array, and firstGlyph says where a run starts in it.
    EXPECT_EQ(list.glyphs[list.items[2].firstGlyph].codePoint, U'リ');
    // The null backend got the same frame.
    EXPECT_EQ(tw.headless.render.lastFrame().uiDraws, 1u);
    EXPECT_EQ(tw.headless.render.lastFrame().uiItems, 3u);
}

TEST_F(EventSystemTest, AControlIsDrawnWithTheTintOfItsState) {
    ButtonAt("Normal", {100, 100}, {80, 80});
    Button* off = ButtonAt("Off", {200, 100}, {80, 80});
    off->SetInteractable(false);
    GameObject* panel = Element("Panel", {500, 500}, {200, 200});
    panel->AddComponent<CanvasGroup>()->SetInteractable(false);
    ButtonAt("InLockedGroup", {50, 50}, {80, 80}, panel);
    ButtonAt("Pressed", {300, 100}, {80, 80});
    tw.input.Press(0, {300, 100});
    Tick();
    const UiDrawList& list = tw.world.GetSystem<UiSystem>().BuildDrawList();
    // Has the same grey as the pressed tint below and differs only in its alpha of 0.5.
    const glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    // In draw order: Normal, Off, InLockedGroup, Pressed. The button in the locked group looks
    // disabled although it was never switched off itself.
    const std::vector<glm::vec4> expected = {glm::vec4(1.0f), disabled, disabled, {0.78f, 0.78f, 0.78f, 1.0f}};
    // An ASSERT, because the loop below uses the expected count to index the drawn items.
    ASSERT_EQ(list.items.size(), expected.size());  // the panel has no graphic
    for (size_t i = 0; i < expected.size(); ++i)
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(list.items[i].color[k], expected[i][k]) << "item " << i;
}

}  // namespace
