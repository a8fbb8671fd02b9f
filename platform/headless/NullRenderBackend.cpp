/*
 * Keeps a running tally per frame: BeginFrame zeroes it, the draw calls add to it and EndFrame
 * publishes it as the last frame's counts. A call out of order is counted as a fault but still
 * carried out, so draws made outside a frame land in a tally that the next BeginFrame throws away.
 * The saved view and world canvases belong to the latest call, not to the frame.
 */
#include "platform/headless/NullRenderBackend.h"

#include "engine/render/MeshBatches.h"

namespace platform {

float NullRenderBackend::AspectRatio() const {
    return m_height > 0 ? float(m_width) / float(m_height) : 1.0f;
}

void NullRenderBackend::BeginFrame() {
    // A second BeginFrame drops the unfinished frame's tally, and framesBegun then runs ahead of
    // framesEnded.
    if (m_inFrame) ++m_orderFaults;
    m_inFrame = true;
    m_current = {};
    ++m_framesBegun;
}

void NullRenderBackend::DrawScene(const engine::RenderView& view, std::span<const engine::MeshDraw> meshes,
                                  std::span<const engine::ParticleDraw> particles,
                                  std::span<const engine::ParticleBatch> batches) {
    if (!m_inFrame) ++m_orderFaults;
    ++m_current.sceneDraws;
    m_current.meshes += meshes.size();
    // The order vector is a member so that its storage can be reused from call to call; only the
    // batch count is kept.
    m_current.meshBatches += engine::SortIntoBatches(meshes, m_batchOrder);
    m_current.particles += particles.size();
    m_current.particleBatches += batches.size();
    m_current.hadCamera = m_current.hadCamera || view.hasCamera;
    m_lastView = view;
}

void NullRenderBackend::DrawUi(const engine::UiDrawList& ui) {
    if (!m_inFrame) ++m_orderFaults;
    ++m_current.uiDraws;
    m_current.uiCanvases += ui.canvases.size();
    m_current.worldUiCanvases += ui.worldCanvases.size();
    m_lastWorldUi.Clear();
    const auto count = [&](const engine::UiCanvasDraw& canvas, size_t& items, size_t& glyphs, bool keep) {
        items += canvas.itemCount;
        engine::UiCanvasDraw copy = canvas;
        // The copy indexes the saved item list: after a first world canvas of 5 items, the second
        // one starts at 5.
        copy.firstItem = uint32_t(m_lastWorldUi.items.size());
        for (uint32_t i = canvas.firstItem; i < canvas.firstItem + canvas.itemCount; ++i) {
            engine::UiDrawItem item = ui.items[i];
            glyphs += item.glyphCount;
            if (!keep) continue;
            item.firstGlyph = uint32_t(m_lastWorldUi.glyphs.size());
            m_lastWorldUi.glyphs.insert(m_lastWorldUi.glyphs.end(), ui.glyphs.begin() + item.firstGlyph,
                                        ui.glyphs.begin() + item.firstGlyph + item.glyphCount);
            m_lastWorldUi.items.push_back(item);
        }
        if (keep) m_lastWorldUi.worldCanvases.push_back(copy);
    };
    for (const engine::UiCanvasDraw& canvas : ui.canvases) count(canvas, m_current.uiItems, m_current.uiGlyphs, false);
    for (const engine::UiCanvasDraw& canvas : ui.worldCanvases)
        count(canvas, m_current.worldUiItems, m_current.worldUiGlyphs, true);
}

void NullRenderBackend::EndFrame() {
    if (!m_inFrame) ++m_orderFaults;
    m_inFrame = false;
    m_last = m_current;
    ++m_framesEnded;
}

}  // namespace platform
