#pragma once
// NullRenderBackend: draws nothing and counts what it was asked to draw, so a headless run or a
// test can tell what a frame would show ("the last frame drew 12 meshes").

#include "engine/ports/RenderBackend.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// What one frame was asked to draw.
struct DrawCounts {
    size_t sceneDraws = 0;  // DrawScene calls
    size_t meshes = 0;
    size_t meshBatches = 0;  // instanced draw calls a GL frame makes (see MeshBatches.h)
    size_t particles = 0;
    size_t particleBatches = 0;
    bool hadCamera = false;  // a DrawScene of the frame had a main camera
    size_t uiDraws = 0;      // DrawUi calls
    size_t uiCanvases = 0;   // screen space
    size_t uiItems = 0;      // images and glyph runs of screen-space canvases
    size_t uiGlyphs = 0;
    size_t worldUiCanvases = 0;  // world space: drawn in the 3D scene
    size_t worldUiItems = 0;
    size_t worldUiGlyphs = 0;
};

class NullRenderBackend final : public engine::RenderBackend {
public:
    // A surface of `width` × `height` pixels (a portrait phone by default).
    explicit NullRenderBackend(int width = 720, int height = 1280) : m_width(width), m_height(height) {}

    float AspectRatio() const override;
    void BeginFrame() override;
    void DrawScene(const engine::RenderView& view, std::span<const engine::MeshDraw> meshes,
                   std::span<const engine::ParticleDraw> particles,
                   std::span<const engine::ParticleBatch> batches) override;
    void DrawUi(const engine::UiDrawList& ui) override;
    void EndFrame() override;

    // --- inspection ---
    // The last frame that ended; zeros before the first.
    const DrawCounts& lastFrame() const { return m_last; }
    uint64_t framesBegun() const { return m_framesBegun; }
    uint64_t framesEnded() const { return m_framesEnded; }
    // True between BeginFrame and EndFrame.
    bool inFrame() const { return m_inFrame; }
    // The view of the last DrawScene call.
    const engine::RenderView& lastView() const { return m_lastView; }
    // The world space canvases of the last DrawUi call, with their items and glyphs (the text
    // pointers of the items stay valid while their components live).
    const engine::UiDrawList& lastWorldUi() const { return m_lastWorldUi; }
    // Calls out of order (a draw outside a frame, a frame begun twice): a backend fault.
    uint64_t orderFaults() const { return m_orderFaults; }

private:
    int m_width;
    int m_height;
    DrawCounts m_current;
    DrawCounts m_last;
    engine::RenderView m_lastView;
    engine::UiDrawList m_lastWorldUi;
    uint64_t m_framesBegun = 0;
    uint64_t m_framesEnded = 0;
    uint64_t m_orderFaults = 0;
    bool m_inFrame = false;
    std::vector<uint32_t> m_batchOrder;
};

}  // namespace platform
