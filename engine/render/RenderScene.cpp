/*
 * Gathers what a frame draws and passes it to the render backend. Step builds the main camera's
 * view, Collect refills the mesh, particle and batch lists against it, and DrawScene gets both, so
 * culling and drawing use the same matrices. Mesh renderers come from the list that Add and Remove
 * maintain, while particle systems are looked up in the world on every Collect.
 */
#include "engine/render/RenderScene.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ports/RenderBackend.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace engine {

RenderView RenderScene::MainView(float aspect) {
    RenderView view;
    const Camera* camera = Camera::main();
    // hasCamera stays unset here, which is what turns culling off in Collect.
    if (!camera) return view;
    view.hasCamera = true;
    view.view = camera->ViewMatrix();
    view.projection = camera->ProjectionMatrix(aspect);
    view.clearColor = camera->backgroundColor;
    return view;
}

void RenderScene::Step(World& world) {
    RenderBackend* backend = world.platform().render;
    if (!backend) return;
    const RenderView view = MainView(backend->AspectRatio());
    Collect(world, view);
    backend->DrawScene(view, m_meshes, m_particles, m_batches);
}

void RenderScene::Collect(World& world, const RenderView& view) {
    m_meshes.clear();
    m_particles.clear();
    m_batches.clear();
    const bool cull = view.hasCamera;
    const Frustum frustum = Frustum::FromViewProjection(view.projection * view.view);

    for (const MeshRenderer* r : m_renderers.items()) {
        if (!r->m_mesh) continue;
        const Bounds box = r->bounds();
        if (cull && !frustum.Intersects(box)) continue;
        // The entry borrows raw mesh and material pointers and keeps neither alive, so the lists
        // must be used before a renderer is changed or destroyed.
        m_meshes.push_back({r, r->m_mesh.get(), r->m_material.get(), r->transform().localToWorldMatrix(), box});
    }

    const ParticleSimulation* sim = world.FindSystem<ParticleSimulation>();
    if (!sim) return;
    for (const ParticleSystem* ps : sim->systems()) {
        const size_t count = ps->particleCount();
        if (count == 0) continue;
        // Start of this system's run in the shared list, kept as an index because push_back may
        // move the storage.
        const size_t first = m_particles.size();
        const glm::mat4 toWorld = ps->SimulationToWorld();
        const auto positions = ps->positions();
        const auto sizes = ps->sizes();
        const auto colors = ps->colors();
        const auto ages = ps->ages();
        const auto lifetimes = ps->lifetimes();
        Bounds box;  // a quad's corners lie within its size of its centre
        for (size_t i = 0; i < count; ++i) {
            const glm::vec3 p = glm::vec3(toWorld * glm::vec4(positions[i], 1.0f));
            // The absolute value keeps the box the right way round for a negative size: -2 reaches
            // 2 to each side.
            const glm::vec3 reach(std::abs(sizes[i]));
            box.Encapsulate(p - reach);
            box.Encapsulate(p + reach);
            m_particles.push_back({p, sizes[i], colors[i], ages[i], lifetimes[i]});
        }
        // The box is known only after the particles are written, so a culled system is rolled
        // back: with 10 entries before it and 5 of its own, the list shrinks from 15 to 10.
        if (cull && !frustum.Intersects(box)) {
            m_particles.resize(first);
            continue;
        }
        m_batches.push_back({ps, uint32_t(first), uint32_t(count)});
    }
}

// Dereferences m_run unchecked, so a renderer must have it before it is added and until it is
// removed.
size_t& RenderScene::SlotOf(MeshRenderer& r) {
    return r.m_run->sceneIndex;
}

void RenderScene::Add(MeshRenderer& renderer) {
    m_renderers.Add(renderer);
}

void RenderScene::Remove(MeshRenderer& renderer) {
    m_renderers.Remove(renderer);
}

}  // namespace engine
