/*
 * Turns each engine frame into GL draws on m_target and, when presenting, shows it in the
 * letterboxed part of the window. The calls go BeginFrame, DrawScene, DrawUi, EndFrame; BeginFrame
 * settles in m_drawThisFrame whether the others draw, so a skipped frame only advances the
 * counter. Canvases become quads in the scratch list m_uiQuads, text glyph by glyph from the
 * atlas, and the renderer draws that list. EndFrame adds the debug drawing, writes a due
 * screenshot and feeds the time of a shown frame back into the scene scale.
 */
#include "platform/sdl/SdlRenderBackend.h"

#include "engine/core/Log.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlWindow.h"

#include <algorithm>

namespace platform {

SdlRenderBackend::SdlRenderBackend(SdlWindow& window, TtfFontBackend* fonts, bool present)
    : m_window(window), m_fonts(fonts), m_present(present) {}

SdlRenderBackend::~SdlRenderBackend() = default;

// Needs the window's GL context to be current. Until it succeeds m_ready stays false, and
// BeginFrame then skips all drawing while frames are still counted.
bool SdlRenderBackend::Init(const SdlRenderSettings& settings, std::string* error) {
    m_samples = settings.samples;
    m_offscreenSize = glm::max(settings.offscreenSize, glm::ivec2(1));
    // The size the frames will have, so the first frame need not make the target again. Objects
    // are made before the renderer, which leaves the driver building a program: a call that
    // makes an object would wait for it. The atlas's storage is queued after it.
    const glm::ivec2 size = FrameSize();
    if (!m_target.Resize(size.x, size.y, m_samples)) {
        if (error) *error = "the offscreen framebuffer cannot be made";
        return false;
    }
    m_glyphs.Reserve();
    m_renderer.Init(settings.assetRoot);
    m_glyphs.Prepare();
    m_ready = true;
    return true;
}

// The window's own shape does not matter, since shown frames are letterboxed: 720 / 1280 = 0.5625.
float SdlRenderBackend::AspectRatio() const {
    return kReferenceScreen.x / kReferenceScreen.y;
}

glm::ivec2 SdlRenderBackend::FrameSize() const {
    return m_present ? Letterbox::Fit(m_window.DrawableSize()).size : m_offscreenSize;
}

bool SdlRenderBackend::ScreenshotDue() const {
    return m_screenshotFrame && *m_screenshotFrame == m_frame;
}

// Holds a single request: a second call before the first is drawn replaces it. Ask before the
// frame begins, since BeginFrame picks its size and whether it is drawn. The number is compared
// for equality, so a frame already passed is not caught up on.
void SdlRenderBackend::RequestScreenshot(uint64_t frame, std::filesystem::path path) {
    m_screenshotFrame = frame;
    m_screenshotPath = std::move(path);
}

void SdlRenderBackend::BeginFrame() {
    m_inFrame = true;
    m_begun = false;
    // Settled once per frame, so a SetDrawing call in the middle of a frame takes effect from the
    // next one.
    m_drawThisFrame = m_ready && (m_drawing || ScreenshotDue());
    if (!m_drawThisFrame) return;
    m_frameStart = std::chrono::steady_clock::now();
    // A screenshot is drawn at the reference size.
    const bool screenshot = ScreenshotDue();
    const glm::ivec2 size = screenshot ? glm::ivec2(kReferenceScreen) : FrameSize();
    m_target.Resize(size.x, size.y, m_samples);
    // Screenshots stay reproducible: always at the full scale.
    m_target.SetSceneScale(m_present && !screenshot ? m_sceneScale.scale() : 1.0f);
    m_lastSceneScale = m_target.sceneScale();
    // A fresh view that clears to black, which EnsureBegun uses when the frame gets UI but no
    // scene.
    m_view = engine::RenderView{};
    m_view.clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
}

// Opens the renderer's pass with the current m_view unless it is already open. DrawScene, DrawUi
// and EndFrame all go through here, so a drawn frame that received no scene is still begun before
// anything is drawn or shown.
void SdlRenderBackend::EnsureBegun() {
    if (m_begun) return;
    m_renderer.Begin(m_target, m_view);
    m_begun = true;
}

void SdlRenderBackend::DrawScene(const engine::RenderView& view, std::span<const engine::MeshDraw> meshes,
                                 std::span<const engine::ParticleDraw> particles,
                                 std::span<const engine::ParticleBatch>) {
    if (!m_drawThisFrame) return;
    // The view has to be stored before the pass opens, because Begin takes it. Resetting m_begun
    // makes a second scene in the same frame begin again with its own view.
    m_view = view;
    m_begun = false;
    EnsureBegun();
    if (!view.hasCamera) return;
    m_renderer.DrawMeshes(meshes);
    m_renderer.DrawParticles(particles);
}

void SdlRenderBackend::AppendText(const engine::UiDrawList& ui, const engine::UiDrawItem& item) {
    if (!m_fonts || item.face == engine::kNoFontFace || item.pixelSize <= 0) return;
    // An item whose range reaches past the glyph list draws only the glyphs that exist.
    const size_t end = std::min<size_t>(size_t(item.firstGlyph) + item.glyphCount, ui.glyphs.size());
    float left = 0.0f, right = 0.0f;
    bool any = false;
    for (size_t g = item.firstGlyph; g < end; ++g) {
        const engine::UiGlyph& glyph = ui.glyphs[g];
        const AtlasGlyph& image = m_glyphs.Get(*m_fonts, item.face, item.pixelSize, item.style, glyph.codePoint);
        if (image.empty) continue;
        // Here y grows upwards: a pen at (100, 200), an offset of (2, 10) and an 8 x 12 image give
        // the top left (102, 210) and a quad from (102, 198) to (110, 210).
        const glm::vec2 topLeft = glyph.pen + image.offset;
        UiQuad quad;
        quad.min = {topLeft.x, topLeft.y - image.size.y};
        quad.max = {topLeft.x + image.size.x, topLeft.y};
        quad.uvMin = image.uvMin;
        quad.uvMax = image.uvMax;
        quad.color = item.color;
        quad.texture = m_glyphs.texture();
        m_uiQuads.push_back(quad);
        left = any ? std::min(left, quad.min.x) : quad.min.x;
        right = any ? std::max(right, quad.max.x) : quad.max.x;
        any = true;
    }
    // Glyphs with an empty image do not widen the line, and text made only of them gets none. A
    // pixel size of 28 gives a thickness of 2; a size of 10 would give 0.71 and is raised to 1.
    if (item.underline && any) {
        const float thickness = std::max(1.0f, float(item.pixelSize) / 14.0f);
        UiQuad line;
        line.min = {left, item.underlineY - thickness * 0.5f};
        line.max = {right, item.underlineY + thickness * 0.5f};
        line.color = item.color;
        m_uiQuads.push_back(line);
    }
}

// Refills the shared m_uiQuads, so a canvas must be drawn before the next one is collected. Quads
// keep the order of the items, and a fully transparent item is dropped before its sprite or glyphs
// are looked up.
void SdlRenderBackend::CollectQuads(const engine::UiDrawList& ui, const engine::UiCanvasDraw& canvas) {
    m_uiQuads.clear();
    const size_t end = std::min<size_t>(size_t(canvas.firstItem) + canvas.itemCount, ui.items.size());
    for (size_t i = canvas.firstItem; i < end; ++i) {
        const engine::UiDrawItem& item = ui.items[i];
        if (item.color.a <= 0.0f) continue;
        if (item.kind == engine::UiDrawKind::Text) {
            AppendText(ui, item);
            continue;
        }
        UiQuad quad;
        quad.min = item.rect.min;
        quad.max = item.rect.max;
        quad.color = item.color;
        quad.cornerRadius = item.cornerRadius;
        if (item.sprite && !item.sprite->empty()) quad.texture = m_renderer.textures().Get(*item.sprite);
        m_uiQuads.push_back(quad);
    }
}

void SdlRenderBackend::DrawUi(const engine::UiDrawList& ui) {
    if (!m_drawThisFrame) return;
    EnsureBegun();
    // Canvases in the scene first, while the 3D pass is open; they need the scene's camera.
    if (m_view.hasCamera) {
        for (const engine::UiCanvasDraw& canvas : ui.worldCanvases) {
            CollectQuads(ui, canvas);
            m_renderer.DrawWorldUi(m_uiQuads, canvas.canvasToWorld);
        }
    }
    for (const engine::UiCanvasDraw& canvas : ui.canvases) {
        CollectQuads(ui, canvas);
        // A canvas without a positive width and height is laid out on the reference screen.
        const glm::vec2 size = canvas.size.x > 0.0f && canvas.size.y > 0.0f ? canvas.size : kReferenceScreen;
        m_renderer.DrawUi(m_uiQuads, size);
    }
}

void SdlRenderBackend::EndFrame() {
    if (!m_inFrame) return;
    m_inFrame = false;
    // The counter moves on for skipped frames too. From here ScreenshotDue would test the next
    // frame, so the check below compares with the saved number.
    const uint64_t frame = m_frame++;
    if (!m_drawThisFrame) return;
    EnsureBegun();
    if (m_debugLines) {
        m_lines.clear();
        m_debugLines(m_lines);
        m_renderer.DrawLines(m_lines);
    }
    if (m_overlay) {
        m_overlayQuads.clear();
        m_overlay(m_overlayQuads);
        m_renderer.DrawUi(m_overlayQuads, kReferenceScreen);
    }
    // Taken before the pass is ended, so reading back, writing a file and swapping are left out of
    // the draw time.
    m_lastDrawTime = std::chrono::steady_clock::now() - m_frameStart;
    m_lastStats = m_renderer.stats();
    const bool screenshot = m_screenshotFrame && *m_screenshotFrame == frame;
    // A frame that is read back must be finished in m_target first, so End comes before
    // WriteScreenshot. Without presenting, the frame stops here: no swap, no show time and no
    // callback.
    if (!m_present || screenshot) {
        m_renderer.End();
        if (screenshot) {
            WriteScreenshot(frame);
            m_screenshotFrame.reset();
        }
        if (!m_present) return;
    }
    const glm::ivec2 drawable = m_window.DrawableSize();
    const Letterbox box = Letterbox::Fit(drawable);
    // GL counts y from the bottom edge, so the y origin comes from GlOrigin while x is used as it
    // is.
    const int y = box.GlOrigin(drawable).y;
    // A shown frame that is not read goes straight into the window (a scaled 3D pass is not
    // stretched into the target first).
    if (screenshot)
        m_renderer.Present(m_target, box.origin.x, y, box.size.x, box.size.y, drawable.x, drawable.y);
    else
        m_renderer.EndAndPresent(box.origin.x, y, box.size.x, box.size.y, drawable.x, drawable.y);
    m_window.Swap();
    m_lastShowTime = std::chrono::steady_clock::now() - m_frameStart;
    m_sceneScale.AddFrame(m_lastShowTime);
    if (m_onPresented) m_onPresented(frame);
}

RgbaImage SdlRenderBackend::ReadFrame() const {
    return {m_target.width(), m_target.height(), m_target.ReadPixels()};
}

void SdlRenderBackend::WriteScreenshot(uint64_t frame) {
    const RgbaImage image = ReadFrame();
    std::string error;
    if (WritePng(m_screenshotPath, image, &error))
        engine::Log::Info("[SdlRenderBackend] screenshot of frame {0} written: {1}", frame, m_screenshotPath.string());
    else
        engine::Log::Error("[SdlRenderBackend] screenshot of frame {0} not written: {1} ({2})", frame,
                           m_screenshotPath.string(), error);
}

}  // namespace platform
