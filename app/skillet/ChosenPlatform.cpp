/*
 * Decides which devices a run gets and fills one ChosenPlatform with them. OpenPlatform tries a
 * window unless the options ask for none, falls back to the headless platform, and adds a hidden
 * GL window when a screenshot is wanted. The raw gl pointer refers to a renderer that the struct's
 * own pointers keep alive, so it must not outlive the struct. CountLastFrame later reads the draw
 * counts from the backend that was in use.
 */
#include "app/skillet/ChosenPlatform.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Font.h"

#include <string>

namespace skillet {
namespace {

// Needs chosen.headless to be set already, since the renderer is given its fonts. The renderer is
// built on a reference to the window, so the window must outlive it: on failure the local renderer
// is destroyed at the end of the inner block, before the window is reset.
std::unique_ptr<platform::SdlRenderBackend> OpenOffscreen(const Options& options, ChosenPlatform& chosen) {
    platform::WindowSettings settings;
    settings.visible = false;
    settings.size = {16, 16};
    std::string error;
    chosen.offscreenWindow = platform::SdlWindow::Open(settings, &error);
    if (chosen.offscreenWindow) {
        auto render =
            std::make_unique<platform::SdlRenderBackend>(*chosen.offscreenWindow, &chosen.headless->fonts, false);
        if (render->Init({.samples = 4, .assetRoot = options.assetsDir}, &error)) {
            render->SetDrawing(false);  // only the screenshot's frame is drawn
            return render;
        }
    }
    engine::Log::Error("[skillet] no offscreen GL context for the screenshot: {0}", error);
    chosen.offscreenWindow.reset();
    return nullptr;
}

}  // namespace

ChosenPlatform OpenPlatform(const Options& options) {
    ChosenPlatform chosen;
    if (!options.headless) {
        platform::SdlPlatformSettings settings;
        settings.window.title = engine::Application::productName();
        settings.render.assetRoot = options.assetsDir;
        // The first frame's text needs the UI font, the largest file the start reads (4 MB).
        settings.prefetchAssets = {engine::Fonts::kDefaultFont};
        std::string error;
        chosen.window = platform::SdlPlatform::Open(settings, &error);
        if (chosen.window) {
            chosen.gl = &chosen.window->render();
            chosen.ports = chosen.window->Ports();
            engine::Log::Info("[skillet] window {0}x{1}, {2}", chosen.window->window().WindowSize().x,
                              chosen.window->window().WindowSize().y, chosen.window->window().description());
            return chosen;
        }
        engine::Log::Error("[skillet] no window ({0}); running headless", error);
    }
    chosen.headless = std::make_unique<platform::HeadlessPlatform>();
    chosen.ports = chosen.headless->Ports();
    // Nothing is collected to draw while a headless run goes; the null backend counts the last
    // frame when the state dump asks (CountLastFrame).
    chosen.ports.render = nullptr;
    // A failed offscreen context doesn't stop the run: gl and ports.render stay null and the run
    // goes on headless.
    if (!options.screenshot.empty()) {
        chosen.offscreenRender = OpenOffscreen(options, chosen);
        if (chosen.offscreenRender) {
            chosen.gl = chosen.offscreenRender.get();
            chosen.ports.render = chosen.gl;
        }
    }
    return chosen;
}

std::optional<RenderCounts> ChosenPlatform::CountLastFrame(engine::World& world, bool frameRan) {
    // With a screenshot's renderer in place ports.render is set, so such a headless run falls
    // through to the GL counts below.
    if (headless && !ports.render) {
        if (frameRan) world.DrawFrame(headless->render);
        const platform::DrawCounts& c = headless->render.lastFrame();
        RenderCounts counts;
        counts.meshes = c.meshes;
        counts.meshDrawCalls = c.meshBatches;
        counts.particles = c.particles;
        // Particles are counted as one draw call when there are any: 250 particles give 1, none
        // give 0.
        counts.particleDrawCalls = c.particles > 0 ? 1 : 0;
        counts.uiItems = c.uiItems;
        return counts;
    }
    if (!gl) return std::nullopt;
    const platform::RenderStats& s = gl->lastStats();
    RenderCounts counts;
    counts.meshes = s.meshInstances;
    counts.meshDrawCalls = uint64_t(s.meshDrawCalls);
    counts.particleDrawCalls = uint64_t(s.particleDrawCalls);
    counts.uiDrawCalls = uint64_t(s.uiDrawCalls);
    return counts;
}

}  // namespace skillet
