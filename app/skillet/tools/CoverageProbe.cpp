#include "app/skillet/tools/CoverageProbe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ports/RenderBackend.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "game/play/CameraControl.h"

namespace skillet {
namespace {

// The reference screen's cells: 90 x 160 of 8 x 8 pixels.
constexpr int kColumns = 90;
constexpr int kRows = 160;

// The object below the root of `go`'s hierarchy, or the root itself.
const engine::GameObject* BelowRoot(const engine::GameObject* go) {
    while (go->parent() && go->parent()->parent()) go = go->parent();
    return go;
}

// The counter, its edges and the table: they run further along the track than the view reaches.
bool IsGround(const engine::MeshRenderer& renderer) {
    return renderer.bounds().size().z > CoverageProbe::kGroundLength;
}

// Ground, or a flat piece lying on the counter (a heat plate, a grate, a line, a shadow).
bool IsFloor(const engine::MeshRenderer& renderer) {
    return IsGround(renderer) || renderer.bounds().max.y <= CoverageProbe::kFloorHeight;
}

}  // namespace

CoverageProbe::CoverageProbe() : m_coverage(kColumns, kRows) {}

const engine::GameObject* CoverageProbe::ObjectOf(const engine::MeshRenderer& renderer) const {
    const engine::GameObject* go = &renderer.gameObject();
    const engine::GameObject* top = BelowRoot(go);
    if (!m_containers.count(top)) return top;
    // In a container: the child of it that holds the renderer.
    while (go->parent() && go->parent() != top) go = go->parent();
    return go;
}

void CoverageProbe::AfterFrame(engine::World& world, uint64_t frame) {
    if (m_runOver || frame % kEvery != 0) return;
    const Game::CameraControl* control = engine::Scenes::FindActiveBehaviour<Game::CameraControl>();
    const engine::RenderScene* scene = world.FindSystem<engine::RenderScene>();
    if (!control || !scene) return;
    if (control->CameraIndex() != 0) {
        // Past the first run: the stages after it are not measured.
        m_runOver = m_framesMeasured > 0;
        return;
    }
    const float aspect = world.platform().render ? world.platform().render->AspectRatio() : 720.0f / 1280.0f;
    const engine::RenderView view = engine::RenderScene::MainView(aspect);
    if (!view.hasCamera) return;
    const glm::mat4 viewProjection = view.projection * view.view;
    const engine::Frustum frustum = engine::Frustum::FromViewProjection(viewProjection);

    m_containers.clear();
    for (const engine::MeshRenderer* r : scene->renderers()) {
        if (!r->mesh() || !IsGround(*r)) continue;
        const engine::GameObject* top = BelowRoot(&r->gameObject());
        if (top != &r->gameObject()) m_containers.insert(top);
    }
    for (auto& [object, renderers] : m_objects) renderers.clear();
    for (const engine::MeshRenderer* r : scene->renderers()) {
        if (!r->mesh() || IsFloor(*r) || !frustum.Intersects(r->bounds())) continue;
        m_objects[ObjectOf(*r)].push_back(r);
    }
    if (m_framesMeasured++ == 0) m_firstFrame = frame;
    m_lastFrame = frame;
    for (const auto& [object, renderers] : m_objects) {
        if (renderers.empty()) continue;
        // Only an object that may cover more than the largest so far is filled in.
        engine::ScreenCoverage::Rect bound;
        for (const engine::MeshRenderer* r : renderers)
            bound.Encapsulate(engine::ScreenCoverage::ScreenRectOf(r->bounds(), viewProjection));
        if (bound.Share() <= m_largest) continue;
        m_coverage.BeginGroup();
        for (const engine::MeshRenderer* r : renderers)
            m_coverage.AddMesh(*r->mesh(), viewProjection * r->transform().localToWorldMatrix());
        const float share = m_coverage.GroupShare();
        if (share > m_largest) {
            m_largest = share;
            m_largestName = object->name();
            m_largestFrame = frame;
        }
    }
    // Objects gone since are forgotten (their address may be taken again).
    std::erase_if(m_objects, [](const auto& entry) { return entry.second.empty(); });
}

void CoverageProbe::LogSummary() const {
    if (m_framesMeasured == 0) {
        engine::Log::Info("[Coverage] no frame seen from the run camera");
        return;
    }
    engine::Log::Info(
        "[Coverage] largest object seen from the run camera: {0} covers {1:.1f} % of the screen at frame {2} ({3} "
        "frames measured, {4} to {5}, {6})",
        m_largestName.empty() ? std::string("none") : m_largestName, 100.0f * m_largest, m_largestFrame,
        m_framesMeasured, m_firstFrame, m_lastFrame,
        m_runOver ? "up to the result camera" : "the frames ended before the result camera");
}

}  // namespace skillet
