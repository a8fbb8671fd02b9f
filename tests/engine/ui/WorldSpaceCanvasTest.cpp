// A world space canvas: a panel of UI in the 3D scene, drawn with its world matrix in the scene's
// list and reached by pointers through a ray from the camera.

#include "UiFixture.h"

#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

#include <gmock/gmock.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr glm::vec2 kSignSize{400.0f, 200.0f};

class WorldSpaceCanvasTest : public test::UiTest {
protected:
    WorldSpaceCanvasTest() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag(Camera::kMainCameraTag);
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        // A sign of 400 x 200 px, 4 x 2 units, centred at (1, 2, 0), facing the camera.
        signObject = GameObject::Create("Sign");
        signObject->transform().SetPosition({1, 2, 0});
        signObject->transform().SetLocalScale(glm::vec3(0.01f));
        signObject->AddComponent<RectTransform>()->sizeDelta = kSignSize;
        sign = signObject->AddComponent<Canvas>();
        sign->renderMode = CanvasRenderMode::WorldSpace;
    }

    RichTextLabel* SignLabel(const std::string& text) {
        GameObject* go = signObject->CreateChild("Label");
        go->AddComponent<RectTransform>()->SetStretch();
        auto* label = go->AddComponent<RichTextLabel>();
        label->SetText(text);
        return label;
    }
    // Where a world point shows on the screen through the main camera.
    glm::vec2 ScreenPointOf(const glm::vec3& world) const {
        const glm::vec2 screen = Screen::size();
        const glm::vec4 clip =
            camera->ProjectionMatrix(screen.x / screen.y) * camera->ViewMatrix() * glm::vec4(world, 1.0f);
        return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
    }
    glm::vec2 ScreenPointOfCanvas(glm::vec2 canvasPoint) const {
        return ScreenPointOf(glm::vec3(sign->CanvasToWorld() * glm::vec4(canvasPoint, 0.0f, 1.0f)));
    }
    const platform::NullRenderBackend& backend() const { return tw.headless.render; }

    Camera* camera = nullptr;
    GameObject* signObject = nullptr;
    Canvas* sign = nullptr;
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(WorldSpaceCanvasTest, ALabelOnItIsDrawnInTheSceneWithTheCanvasMatrixNotInTheOverlay) {
    SignLabel("Hi <color=#FF0000>there</color>");
    ImageAt("OverlayPanel", {360, 640}, {100, 100});  // on the screen canvas
    sign->sortingOrder = 5;                           // above the overlay's order: still in the scene
    Tick();
    const platform::DrawCounts& frame = backend().lastFrame();
    EXPECT_EQ(frame.uiCanvases, 1u);
    EXPECT_EQ(frame.uiItems, 1u);  // the overlay's image alone
    EXPECT_EQ(frame.uiGlyphs, 0u);
    EXPECT_EQ(frame.worldUiCanvases, 1u);
    EXPECT_EQ(frame.worldUiItems, 2u);  // two runs of text
    EXPECT_EQ(frame.worldUiGlyphs, 8u);

    const UiDrawList& world = backend().lastWorldUi();
    ASSERT_EQ(world.worldCanvases.size(), 1u);
    const UiCanvasDraw& cd = world.worldCanvases[0];
    EXPECT_EQ(cd.size, kSignSize);
    EXPECT_EQ(cd.scaleFactor, 1.0f);
    EXPECT_EQ(cd.sortingOrder, 5);
    EXPECT_EQ(cd.camera, nullptr);
    // Canvas pixels to world units: the bottom left corner, the pivot and the top right corner.
    const struct {
        glm::vec2 canvas;
        glm::vec3 world;
    } corners[] = {{{0, 0}, {-1, 1, 0}}, {{200, 100}, {1, 2, 0}}, {{400, 200}, {3, 3, 0}}};
    for (const auto& c : corners) ExpectNear(glm::vec3(cd.canvasToWorld * glm::vec4(c.canvas, 0, 1)), c.world);
    ASSERT_EQ(world.items.size(), 2u);
    for (const UiDrawItem& item : world.items) {
        EXPECT_EQ(item.kind, UiDrawKind::Text);
        for (uint32_t g = item.firstGlyph; g < item.firstGlyph + item.glyphCount; ++g) {
            EXPECT_TRUE(UiRect({0, 0}, kSignSize).Contains(world.glyphs[g].pen));
        }
    }
    EXPECT_EQ(world.glyphs[world.items[1].firstGlyph].codePoint, U't');

    // The matrix follows the object, turned and moved.
    signObject->transform().SetPosition({0, 0, 5});
    signObject->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    Tick();
    const glm::mat4 expected = glm::translate(signObject->transform().localToWorldMatrix(), glm::vec3(-200, -100, 0));
    const glm::mat4& moved = backend().lastWorldUi().worldCanvases.at(0).canvasToWorld;
    for (int col = 0; col < 4; ++col) ExpectNear(glm::vec3(moved[col]), glm::vec3(expected[col]));
    EXPECT_EQ(backend().orderFaults(), 0u);
}

TEST_F(WorldSpaceCanvasTest, PointersReachItThroughItsPlaneUnderTheScreenCanvases) {
    std::vector<std::string> clicks;
    const auto button = [&](const std::string& name, GameObject* parent, glm::vec2 center, glm::vec2 size) {
        ImageAt(name, center, size, parent)->gameObject().AddComponent<Button>()->onClick.AddListener([&, name] {
            clicks.push_back(name);
        });
    };
    button("SignButton", signObject, {300, 100}, {100, 100});
    Tick();
    const glm::vec2 onButton = ScreenPointOfCanvas({300, 100});
    const glm::vec2 offButton = ScreenPointOfCanvas({150, 100});  // on the sign, beside the button
    // Without the canvas's transform the point maps nowhere near the button.
    ASSERT_FALSE(UiRect({250, 50}, {350, 150}).Contains(onButton));
    Tap(onButton);
    Tap(offButton);
    EXPECT_THAT(clicks, ::testing::ElementsAre("SignButton"));

    // Turned away from straight on, the ray still finds the button where it is drawn.
    clicks.clear();
    signObject->transform().SetRotation(glm::angleAxis(glm::radians(35.0f), glm::normalize(glm::vec3(1, 1, 0))));
    Tick();
    Tap(ScreenPointOfCanvas({300, 100}));
    Tap(ScreenPointOfCanvas({220, 100}));
    EXPECT_THAT(clicks, ::testing::ElementsAre("SignButton"));

    // A screen-space button over the same point takes the click.
    clicks.clear();
    const glm::vec2 p = ScreenPointOfCanvas({300, 100});
    button("ScreenButton", nullptr, p, {40, 40});
    Tick();
    Tap(p);
    EXPECT_THAT(clicks, ::testing::ElementsAre("ScreenButton"));
}

TEST_F(WorldSpaceCanvasTest, ScreenPointsMapThroughTheCameraOrNotAtAll) {
    Tick();
    const glm::vec2 screen = Screen::size();
    const glm::vec2 center = ScreenPointOfCanvas({200, 100});
    const std::optional<glm::vec2> hit = sign->ScreenToCanvas(center, screen, camera);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->x, 200.0f, 1e-2f);
    EXPECT_NEAR(hit->y, 100.0f, 1e-2f);
    EXPECT_EQ(sign->EventCamera(), camera);
    EXPECT_FALSE(sign->ScreenToCanvas(center, screen, nullptr).has_value());
    // Behind the camera.
    signObject->transform().SetPosition({0, 0, -20});
    EXPECT_FALSE(sign->ScreenToCanvas({360, 640}, screen, camera).has_value());
    // Edge on: the ray runs along the plane.
    signObject->transform().SetPosition({0, 0, 0});
    signObject->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    EXPECT_FALSE(sign->ScreenToCanvas({360, 640}, screen, camera).has_value());
}

TEST_F(WorldSpaceCanvasTest, LinksAreFoundThroughTheCanvasPlane) {
    RichTextLabel* label = SignLabel("<link=\"https://a.example/\">リンク</link> text");
    label->SetFontSize(40);
    Tick();
    const UiRect rect = UiSystem::RectOf(label->gameObject(), *sign);
    const TextLayout& layout = label->Layout(rect.size());
    ASSERT_GE(layout.glyphs().size(), 8u);
    const auto glyphCenter = [&](size_t i) {
        const LaidGlyph& g = layout.glyphs()[i];
        const LaidLine& line = layout.lines()[g.line];
        return rect.min + glm::vec2(g.pen.x + g.advance * 0.5f, line.baseline + (line.ascent - line.descent) * 0.25f);
    };
    const glm::vec2 onLink = ScreenPointOfCanvas(glyphCenter(1));
    const glm::vec2 onText = ScreenPointOfCanvas(glyphCenter(6));
    EXPECT_EQ(label->FindIntersectingLink(onLink, camera), 0);
    EXPECT_EQ(label->FindIntersectingLink(onLink, nullptr), 0);  // the canvas's event camera
    EXPECT_EQ(label->FindIntersectingLink(onText, camera), -1);
    EXPECT_EQ(label->LinkId(0), "https://a.example/");
    // No camera to cast from: no link.
    camera->SetEnabled(false);
    EXPECT_EQ(label->FindIntersectingLink(onLink, nullptr), -1);
}

TEST_F(WorldSpaceCanvasTest, OfOneSortingOrderTheNearerCanvasIsDrawnOverAndTakesThePointer) {
    std::vector<std::string> clicks;
    // The sign is at z 0; a second, enabled later, at z 3 behind it: each holds a button over
    // the same line of sight.
    GameObject* back = GameObject::Create("Back");
    back->transform().SetPosition({1, 2, 3});
    back->transform().SetLocalScale(glm::vec3(0.01f));
    back->AddComponent<RectTransform>()->sizeDelta = kSignSize;
    back->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    for (GameObject* parent : {signObject, back}) {
        const std::string name = parent->name();
        ImageAt(name + "Button", {200, 100}, {400, 200}, parent)
            ->gameObject()
            .AddComponent<Button>()
            ->onClick.AddListener([&clicks, name] { clicks.push_back(name); });
    }
    const auto drawnOrder = [&] {
        std::vector<std::string> names;
        for (const UiCanvasDraw& cd : backend().lastWorldUi().worldCanvases)
            names.push_back(glm::vec3(cd.canvasToWorld[3]).z > 1.5f ? "Back" : "Sign");
        return names;
    };
    Tick();
    EXPECT_THAT(drawnOrder(), ::testing::ElementsAre("Back", "Sign"));
    Tap(ScreenPointOf({1, 2, 0}));
    // From the far side the order turns round.
    camera->transform().SetPosition({1, 2, 13});
    camera->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    Tick();
    EXPECT_THAT(drawnOrder(), ::testing::ElementsAre("Sign", "Back"));
    Tap(ScreenPointOf({1, 2, 3}));
    // A higher sorting order comes last whatever the distance.
    back->GetComponent<Canvas>()->sortingOrder = -1;
    Tick();
    EXPECT_THAT(drawnOrder(), ::testing::ElementsAre("Back", "Sign"));
    Tap(ScreenPointOf({1, 2, 3}));
    EXPECT_THAT(clicks, ::testing::ElementsAre("Sign", "Back", "Sign"));
}

}  // namespace
