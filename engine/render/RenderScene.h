#pragma once
// RenderScene: what there is to draw. It keeps the world's active, enabled mesh renderers (they
// join in OnEnable and leave in OnDisable) and, on Collect(), lays out flat lists for a render
// backend: one entry per drawable mesh renderer, and the live particles of every active particle
// system in world space, grouped in one batch per system. Given a view with a camera, it leaves
// out what lies wholly outside the camera's frustum: mesh renderers by their world box, particle
// systems by the box around their live particles (see Frustum). The lists keep their memory
// from one Collect to the next, so a renderer that collects each frame allocates nothing once
// they have grown. Each frame (step 10) it collects and hands the lists, with the main camera's
// view, to the world's render backend; without a backend it collects nothing.

#include "engine/core/SwapList.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/DrawLists.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class MeshRenderer;
class World;

class RenderScene final : public WorldSystem {
public:
    SystemSlot Slot() const override { return SystemSlot::Render; }
    void Step(World& world) override;

    // The main camera's view for a surface of `aspect` (width / height); identity without one.
    static RenderView MainView(float aspect);

    // Refills the lists from the world's renderers and particle systems. Renderers without a
    // mesh, systems without live particles and, for a view with a camera, whatever is outside
    // its frustum are left out; a view without a camera culls nothing.
    void Collect(World& world, const RenderView& view = {});

    const std::vector<MeshDraw>& meshes() const { return m_meshes; }
    const std::vector<ParticleDraw>& particles() const { return m_particles; }
    const std::vector<ParticleBatch>& particleBatches() const { return m_batches; }

    // The active, enabled mesh renderers (order changes as renderers come and go).
    const std::vector<MeshRenderer*>& renderers() const { return m_renderers.items(); }

private:
    friend class MeshRenderer;
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);

    static size_t& SlotOf(MeshRenderer& r);
    SwapList<MeshRenderer, &RenderScene::SlotOf> m_renderers;
    std::vector<MeshDraw> m_meshes;
    std::vector<ParticleDraw> m_particles;
    std::vector<ParticleBatch> m_batches;
};

}  // namespace engine
