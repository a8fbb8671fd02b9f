/*
 * Checks that UiSystem's list of drawn elements and its hit tests follow changes made to the
 * object tree and to component values. The first test runs a table of changes, building a fresh
 * canvas tree for each, applying the change, ticking so that destruction takes effect, and
 * comparing the element names in drawing order. The second changes plain values and refreshes
 * without a tick in between, so the refresh itself has to pick them up.
 */
#include "UiFixture.h"

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The UI keeps a view of the canvases' trees between frames: every change of a tree must show
// in the elements of the next refresh, including after the changed objects are freed.
class UiTreeChangeTest : public test::UiTest {
protected:
    // A fresh canvas tree: A, B with child B1, Panel (no graphic) with P1 and an inactive Hidden.
    void BuildTree() {
        // Replaces the fixture's pointers, since ImageAt and Element attach to canvasObject when
        // no parent is given.
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        a = &ImageAt("A", {100, 100}, {50, 50})->gameObject();
        b = &ImageAt("B", {300, 100}, {50, 50})->gameObject();
        ImageAt("B1", {10, 10}, {20, 20}, b);
        panel = Element("Panel", {500, 500}, {200, 200});
        ImageAt("P1", {50, 50}, {20, 20}, panel);
        hidden = &ImageAt("Hidden", {150, 150}, {20, 20}, panel)->gameObject();
        hidden->SetActive(false);
    }

    // The elements of a fresh refresh: object names in drawing order, "@n" for canvas n > 0.
    std::vector<std::string> Elements() {
        UiSystem& ui = *UiSystem::Current();
        ui.Refresh();
        std::vector<std::string> out;
        // A parent comes before its children and siblings keep their order. An element of the
        // first canvas has index 0 and gets no suffix; P1 under a nested canvas becomes "P1@1".
        for (const UiElement& e : ui.elements())
            out.push_back(e.object->name() + (e.canvas ? "@" + std::to_string(e.canvas) : ""));
        return out;
    }

    // These point into the latest tree and may dangle once a case has destroyed its objects, until
    // BuildTree sets them again.
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* panel = nullptr;
    GameObject* hidden = nullptr;
};

TEST_F(UiTreeChangeTest, EveryKindOfTreeChangeShowsInTheNextRefresh) {
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::vector<std::string> expected;
    };
    // The table is made before any tree exists. The lambdas capture this and read the members when
    // applied, so they act on the tree of their own case. Removing or disabling B's graphic leaves
    // B1 drawn, while deactivating or destroying B takes B1 along.
    const std::vector<Case> cases = {
        {"nothing", [] {}, {"A", "B", "B1", "P1"}},
        {"a graphic added", [this] { panel->AddComponent<Image>(); }, {"A", "B", "B1", "Panel", "P1"}},
        {"a graphic destroyed", [this] { Object::Destroy(b->GetComponent<Image>()); }, {"A", "B1", "P1"}},
        {"a graphic disabled", [this] { b->GetComponent<Image>()->SetEnabled(false); }, {"A", "B1", "P1"}},
        {"a child created",
         [this] {
             ImageAt("A1", {5, 5}, {5, 5}, a);
         },
         {"A", "A1", "B", "B1", "P1"}},
        {"an object destroyed", [this] { Object::Destroy(b); }, {"A", "P1"}},
        {"an object moved out of the canvas", [this] { b->SetParent(nullptr); }, {"A", "P1"}},
        {"an object moved inside the canvas", [this] { panel->Find("P1")->SetParent(a); }, {"A", "P1", "B", "B1"}},
        {"an object from outside moved in",
         [this] {
             // The components are added while the object has no canvas, so moving it in is the one
             // change that can make it show.
             GameObject* outside = GameObject::Create("Outside");
             outside->AddComponent<RectTransform>();
             outside->AddComponent<Image>();
             outside->SetParent(canvasObject);
         },
         {"A", "B", "B1", "P1", "Outside"}},
        {"an inactive object activated", [this] { hidden->SetActive(true); }, {"A", "B", "B1", "P1", "Hidden"}},
        {"an active object deactivated", [this] { b->SetActive(false); }, {"A", "P1"}},
        {"a subtree instantiated", [this] { GameObject::Instantiate(*b, panel); }, {"A", "B", "B1", "P1", "B", "B1"}},
        {"a nested canvas added", [this] { panel->AddComponent<Canvas>(); }, {"A", "B", "B1", "P1@1"}},
        {"the canvas destroyed", [this] { Object::Destroy(canvasObject); }, {}},
    };
    Object::Destroy(canvasObject);  // the fixture's own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        BuildTree();
        // The last case destroys the canvas itself, so a raw pointer would dangle by the time of
        // the cleanup below.
        const Ref<GameObject> root = canvasObject;
        Tick();
        ASSERT_THAT(Elements(), ::testing::ElementsAre("A", "B", "B1", "P1"));
        c.apply();
        Tick();  // destruction runs at the end of this frame
        EXPECT_EQ(Elements(), c.expected);
        // Clears the tree so that the next case sees its own elements alone. The B moved out of
        // the canvas is not freed here, but without a canvas it yields no element.
        Object::Destroy(root);
        Tick();
    }
}

TEST_F(UiTreeChangeTest, LayoutGroupAndSortingValuesAreReadOnEveryRefresh) {
    Image* image = ImageAt("X", {100, 100}, {50, 50});
    GameObject& x = image->gameObject();
    auto* group = x.AddComponent<CanvasGroup>();
    GameObject* otherRoot = GameObject::Create("Other");
    auto* other = otherRoot->AddComponent<Canvas>();
    auto* cover = otherRoot->CreateChild("Cover");
    cover->AddComponent<RectTransform>()->SetFixed({0, 0}, {50, 50}, {400, 100});
    cover->AddComponent<Image>();
    Tick();
    UiSystem& ui = *UiSystem::Current();
    auto hitName = [&](glm::vec2 p) {
        ui.Refresh();
        const UiElement* hit = ui.HitTest(p);
        return hit ? hit->object->name() : std::string("none");
    };
    ASSERT_EQ(hitName({100, 100}), "X");

    x.GetComponent<RectTransform>()->anchoredPosition = {400, 100};
    EXPECT_EQ(hitName({100, 100}), "none");
    EXPECT_EQ(hitName({400, 100}), "Cover");  // the later canvas is on top
    other->sortingOrder = -1;
    EXPECT_EQ(hitName({400, 100}), "X");
    // The local position shifts the rect on top of its anchored position: 400 - 300 = 100.
    x.transform().SetLocalPosition({-300, 0, 0});
    EXPECT_EQ(hitName({100, 100}), "X");
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(hitName({100, 100}), "none");
    // A disabled group no longer counts, although its blocksRaycasts value is still false.
    group->SetEnabled(false);
    EXPECT_EQ(hitName({100, 100}), "X");
    other->SetEnabled(false);
    // The higher order would put Cover on top, but its canvas is disabled, and X has moved away to
    // x 100.
    other->sortingOrder = 1;
    EXPECT_EQ(hitName({400, 100}), "none");
}

}  // namespace
