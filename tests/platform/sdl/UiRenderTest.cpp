// The UI toolkit drawn by the GL backend: a text label from the glyph atlas, rounded panels and
// a UI group's alpha, through a whole world frame; canvases in the 3D scene among meshes.

#include "GlFixture.h"

#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlRenderBackend.h"

using namespace engine;

namespace {

class UiRenderTest : public test::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        backend = std::make_unique<platform::SdlRenderBackend>(*s_window, &headless.fonts, false);
        std::string error;
        // A quarter of the reference screen keeps the committed images small.
        ASSERT_TRUE(
            backend->Init({.samples = 4, .assetRoot = SourceDir() / "assets", .offscreenSize = {180, 320}}, &error))
            << error;
        Platform ports = headless.Ports();
        ports.render = backend.get();
        world = std::make_unique<World>(ports);
        Assets::SetRoot(SourceDir() / "assets");
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        world.reset();
        backend.reset();
    }

    GameObject* Element(const char* name, glm::vec2 center, glm::vec2 size, GameObject* parent = nullptr) {
        GameObject* go = (parent ? parent : canvas)->CreateChild(name);
        go->AddComponent<RectTransform>()->SetFixed({0, 0}, size, center);
        return go;
    }

    engine::ScopedLogCapture log;
    platform::HeadlessPlatform headless;
    std::unique_ptr<platform::SdlRenderBackend> backend;
    std::unique_ptr<World> world;
    GameObject* canvas = nullptr;
};

TEST_F(UiRenderTest, TextLabelOnARoundedPanelWithAHalfTransparentGroup) {
    Image* panel = Element("Panel", {360, 640}, {600, 500})->AddComponent<Image>();
    panel->SetColor({1, 1, 1, 1});
    panel->SetCornerRadius(48);
    auto* label = Element("Label", {360, 760}, {560, 120})->AddComponent<TextLabel>();
    label->SetText("Skillet Run あ");
    label->SetFontSize(72);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor({0.2f, 0.227f, 0.267f, 1.0f});
    GameObject* group = Element("Group", {360, 520}, {400, 200});
    group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Element("Red", {200, 100}, {400, 200}, group)->AddComponent<Image>()->SetColor({0.91f, 0.255f, 0.235f, 1.0f});

    world->Tick(1.0 / 60.0);
    const platform::RgbaImage image = backend->ReadFrame();
    ASSERT_EQ(image.width, 180);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    // The group's red at half alpha over the white panel: (255 + 232) / 2.
    const uint8_t* red = &image.pixels[size_t((320 - 130) * 180 + 90) * 4];
    EXPECT_NEAR(red[0], 243, 3);
    EXPECT_NEAR(red[1], 160, 3);
    // A rounded corner: the panel's corner pixel stays the clear colour (black).
    const uint8_t* corner = &image.pixels[size_t((320 - 98) * 180 + 16) * 4];
    EXPECT_LT(corner[0], 40);
    // The label's glyphs are dark on the panel somewhere in its row.
    int darkest = 255;
    for (int x = 20; x < 160; ++x) darkest = std::min<int>(darkest, image.pixels[size_t((320 - 190) * 180 + x) * 4]);
    EXPECT_LT(darkest, 120);
    ExpectMatchesReference(image, "ui_text_group_alpha", 8, 30);
}

TEST_F(UiRenderTest, TextOnACanvasInTheSceneInFrontOfALitCube) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->transform().SetPosition({0, 0.3f, -3.5f});
    Camera* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = {0.75f, 0.90f, 1.0f, 1.0f};
    auto* cube = GameObject::Create("Cube")->AddComponent<MeshRenderer>();
    cube->SetMesh("cube");
    cube->SetSharedMaterial(Material::Create("Goal", {0.557f, 0.424f, 1.0f, 1.0f}));
    cube->transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    // A canvas of `size` px at `position`, 250 px to the unit.
    const auto sign = [](const char* name, glm::vec3 position, glm::vec2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->transform().SetLocalScale(glm::vec3(0.004f));
        go->AddComponent<RectTransform>()->sizeDelta = size;
        go->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
        GameObject* panel = go->CreateChild("Panel");
        panel->AddComponent<RectTransform>()->SetStretch();
        return panel;
    };
    // Behind the cube: a wide orange board the cube hides in the middle.
    sign("Board", {0, 0, 1.5f}, {1000, 150})->AddComponent<Image>()->SetColor({0.96f, 0.55f, 0.15f, 1.0f});
    // In front: a half transparent white panel with dark text.
    GameObject* front = sign("Front", {0, -0.25f, -1.0f}, {400, 120});
    front->AddComponent<Image>()->SetColor({1, 1, 1, 0.7f});
    GameObject* text = front->CreateChild("Label");
    text->AddComponent<RectTransform>()->SetStretch();
    auto* label = text->AddComponent<TextLabel>();
    label->SetText("Skillet");
    label->SetFontSize(80);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor({0.2f, 0.227f, 0.267f, 1.0f});

    world->Tick(1.0 / 60.0);
    const platform::RgbaImage image = backend->ReadFrame();
    ASSERT_EQ(image.width, 180);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    const glm::mat4 viewProj = camera->ProjectionMatrix(720.0f / 1280.0f) * camera->ViewMatrix();
    const auto pixel = [&](glm::vec3 world) {
        const glm::vec4 clip = viewProj * glm::vec4(world, 1.0f);
        const glm::vec2 p = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(180, 320);
        return &image.pixels[size_t((320 - int(p.y)) * 180 + int(p.x)) * 4];
    };
    // The board shows beside the cube and not through it.
    const uint8_t* board = pixel({1.7f, 0, 1.5f});
    EXPECT_NEAR(board[0], 245, 12);
    EXPECT_NEAR(board[2], 38, 12);
    const uint8_t* hidden = pixel({0, 0.1f, 1.5f});
    EXPECT_GT(hidden[2], 150) << "the cube's violet, not the board's orange";
    // The front panel's white blends over the cube; its text is dark somewhere in its row.
    const uint8_t* panel = pixel({-0.7f, -0.25f, -1.0f});
    EXPECT_GT(panel[0], 200);
    int darkest = 255;
    for (float x = -0.6f; x < 0.6f; x += 0.01f) darkest = std::min<int>(darkest, pixel({x, -0.25f, -1.0f})[0]);
    EXPECT_LT(darkest, 120);
    EXPECT_EQ(backend->lastStats().meshDrawCalls, 1);
    ExpectMatchesReference(image, "ui_world_text_cube", 8, 40);
}

}  // namespace
