#pragma once
// SdlRenderBackend: the engine's render port on OpenGL. Each frame is drawn into an offscreen
// multisampled target of the game's portrait aspect, then copied into the window's letterbox
// and shown. Without a visible window (headless screenshots) nothing is shown. A screenshot of
// frame N (frames count BeginFrame calls from 0, one per World::Tick) is drawn at the reference
// size, 720 x 1280, whatever the window's size, and written as PNG.
//
// Shown frames draw their 3D pass at a render scale that follows their frame times (see
// RenderScale); the UI is drawn at full size, and screenshots and frames not shown at a scale of 1.
//
// The app can skip drawing the frames it steps only to catch up with real time, or every frame
// of a headless run (SetDrawing(false)); a frame due for a screenshot is drawn anyway.

#include "engine/ports/RenderBackend.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/RenderScale.h"
#include "platform/sdl/gl/GlRenderTarget.h"
#include "platform/sdl/gl/GlRenderer.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class SdlWindow;
class TtfFontBackend;

struct SdlRenderSettings {
    int samples = 4;  // MSAA
    std::filesystem::path assetRoot;
    // The size of frames that are not shown in a window (screenshots are always 720 x 1280).
    glm::ivec2 offscreenSize{720, 1280};
};

class SdlRenderBackend final : public engine::RenderBackend {
public:
    // `window` and `fonts` are not owned and must outlive the backend; a hidden window only gives
    // the context. Without fonts UI text is not drawn.
    SdlRenderBackend(SdlWindow& window, TtfFontBackend* fonts, bool present);
    ~SdlRenderBackend() override;

    // Builds the renderer; false with the reason when the context cannot draw.
    bool Init(const SdlRenderSettings& settings, std::string* error);

    float AspectRatio() const override;
    void BeginFrame() override;
    void DrawScene(const engine::RenderView& view, std::span<const engine::MeshDraw> meshes,
                   std::span<const engine::ParticleDraw> particles,
                   std::span<const engine::ParticleBatch> batches) override;
    void DrawUi(const engine::UiDrawList& ui) override;
    void EndFrame() override;

    // Whether the coming frames are drawn and shown.
    void SetDrawing(bool drawing) { m_drawing = drawing; }
    // Writes frame `frame` to `path` as PNG (one line in the log either way).
    void RequestScreenshot(uint64_t frame, std::filesystem::path path);
    // The frame of a screenshot asked for and not yet drawn.
    std::optional<uint64_t> pendingScreenshot() const { return m_screenshotFrame; }
    // Lines drawn over the scene each drawn frame (debug drawing); null for none.
    void SetDebugLines(std::function<void(std::vector<DebugLine>&)> source) { m_debugLines = std::move(source); }
    // UI quads drawn over everything each drawn frame (debug drawing); null for none.
    void SetOverlay(std::function<void(std::vector<UiQuad>&)> source) { m_overlay = std::move(source); }
    // Called after each buffer swap with the frame number.
    void SetOnPresented(std::function<void(uint64_t)> callback) { m_onPresented = std::move(callback); }

    // The frame being drawn (or the next one outside a frame).
    uint64_t frame() const { return m_frame; }
    const RenderStats& lastStats() const { return m_lastStats; }
    // The image of the last drawn frame, read back from the GPU.
    RgbaImage ReadFrame() const;
    // Main-thread time of the last drawn frame from BeginFrame to its last draw call.
    std::chrono::nanoseconds lastDrawTime() const { return m_lastDrawTime; }
    // Main-thread time of the last shown frame from BeginFrame to the return of its swap.
    std::chrono::nanoseconds lastShowTime() const { return m_lastShowTime; }
    GlRenderer& renderer() { return m_renderer; }
    // The scale the 3D pass of the last drawn frame had.
    float lastSceneScale() const { return m_lastSceneScale; }

private:
    bool ScreenshotDue() const;
    // The size of a frame that is not a screenshot: the window's letterbox, else the offscreen size.
    glm::ivec2 FrameSize() const;
    void AppendText(const engine::UiDrawList& ui, const engine::UiDrawItem& item);
    // The quads of one canvas into m_uiQuads.
    void CollectQuads(const engine::UiDrawList& ui, const engine::UiCanvasDraw& canvas);
    void EnsureBegun();
    void WriteScreenshot(uint64_t frame);

    SdlWindow& m_window;
    TtfFontBackend* m_fonts;
    GlyphAtlas m_glyphs;
    std::vector<UiQuad> m_uiQuads;
    bool m_present;
    bool m_ready = false;
    int m_samples = 4;
    glm::ivec2 m_offscreenSize{720, 1280};
    GlRenderer m_renderer;
    GlRenderTarget m_target;
    bool m_drawing = true;
    bool m_inFrame = false;
    bool m_drawThisFrame = false;
    bool m_begun = false;  // the target was cleared this frame
    uint64_t m_frame = 0;
    std::optional<uint64_t> m_screenshotFrame;
    std::filesystem::path m_screenshotPath;
    std::function<void(std::vector<DebugLine>&)> m_debugLines;
    std::function<void(uint64_t)> m_onPresented;
    std::vector<DebugLine> m_lines;
    std::function<void(std::vector<UiQuad>&)> m_overlay;
    std::vector<UiQuad> m_overlayQuads;
    engine::RenderView m_view;
    RenderStats m_lastStats;
    RenderScale m_sceneScale;
    float m_lastSceneScale = 1.0f;
    std::chrono::steady_clock::time_point m_frameStart;
    std::chrono::nanoseconds m_lastDrawTime{0};
    std::chrono::nanoseconds m_lastShowTime{0};
};

}  // namespace platform
