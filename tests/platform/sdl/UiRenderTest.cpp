// The UI toolkit drawn by the GL backend: a text label from the glyph atlas, rounded panels and
// a UI group's alpha, through a whole world frame.

#include "GlFixture.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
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

}  // namespace
