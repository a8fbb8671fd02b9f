// A window with UI text: a rounded panel and a label in the game's font over a plain
// background, drawn from the glyph atlas. Run: example_window_ui_text [FRAMES] (0: until closed)
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "platform/sdl/SdlPlatform.h"

#include <cstdlib>

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 120;
    platform::SdlPlatformSettings settings;
    settings.window.title = "UI text";
    settings.window.visible = std::getenv("DISPLAY") != nullptr;
    // Must be set before Open, which receives the settings; engine::Assets is given the same root
    // separately below.
    settings.render.assetRoot = SKILLET_ASSETS;
    std::string error;
    auto sdl = platform::SdlPlatform::Open(settings, &error);
    if (!sdl) {
        engine::Log::Error("[example] no window: {0}", error);
        return EXIT_FAILURE;
    }
    engine::World world(sdl->Ports());
    engine::Assets::SetRoot(SKILLET_ASSETS);  // the UI font

    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* panel = canvas->CreateChild("Panel");
    // Equal anchors of 0.5 put the panel at the middle of the canvas, and the size stays 600 x 300
    // instead of following the window.
    panel->AddComponent<engine::RectTransform>()->SetFixed({0.5f, 0.5f}, {600, 300});
    auto* image = panel->AddComponent<engine::Image>();
    image->SetCornerRadius(24);
    engine::GameObject* title = panel->CreateChild("Title");
    title->AddComponent<engine::RectTransform>();  // fills the panel
    auto* label = title->AddComponent<engine::TextLabel>();
    // Two lines in two scripts, so both Japanese and Latin glyphs have to come from the font.
    label->SetText("スキレットラン\nSkillet Run");
    label->SetFontSize(44);
    // The title's rect covers the whole panel, so centring in it centres both lines on the panel.
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor({0.2f, 0.227f, 0.267f, 1.0f});

    for (int i = 0; (frames == 0 || i < frames) && !sdl->quitRequested(); ++i) {
        sdl->PumpEvents();
        // The step is fixed whatever the real frame time: the default 120 frames advance the world
        // by 2 seconds.
        world.Tick(1.0 / 60.0);
    }
    const auto& stats = sdl->render().lastStats();
    engine::Log::Info("[example] {0} UI draw calls", stats.uiDrawCalls);
    // The rounded panel and the text need at least one draw call each; more are accepted, so
    // splitting either into several batches does not fail the run.
    return stats.uiDrawCalls >= 2 ? EXIT_SUCCESS : EXIT_FAILURE;
}
