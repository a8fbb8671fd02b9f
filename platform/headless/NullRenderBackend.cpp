#include "platform/headless/NullRenderBackend.h"

#include "engine/render/MeshBatches.h"

namespace platform {

float NullRenderBackend::AspectRatio() const {
    return m_height > 0 ? float(m_width) / float(m_height) : 1.0f;
}

void NullRenderBackend::BeginFrame() {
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
    m_current.uiItems += ui.items.size();
    m_current.uiGlyphs += ui.glyphs.size();
}

void NullRenderBackend::EndFrame() {
    if (!m_inFrame) ++m_orderFaults;
    m_inFrame = false;
    m_last = m_current;
    ++m_framesEnded;
}

}  // namespace platform
