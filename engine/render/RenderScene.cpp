#include "engine/render/RenderScene.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"

namespace engine {

RenderView RenderScene::MainView(float aspect) {
    RenderView view;
    const Camera* camera = Camera::main();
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
    Collect(world);
    backend->DrawScene(MainView(backend->AspectRatio()), m_meshes, m_particles, m_batches);
}

void RenderScene::Collect(World& world) {
    m_meshes.clear();
    m_particles.clear();
    m_batches.clear();

    for (const MeshRenderer* r : m_renderers.items()) {
        if (!r->m_mesh) continue;
        m_meshes.push_back({r, r->m_mesh.get(), r->m_material.get(), r->transform().localToWorldMatrix(), r->bounds()});
    }

    const ParticleSimulation* sim = world.FindSystem<ParticleSimulation>();
    if (!sim) return;
    for (const ParticleSystem* ps : sim->systems()) {
        const size_t count = ps->particleCount();
        if (count == 0) continue;
        m_batches.push_back({ps, uint32_t(m_particles.size()), uint32_t(count)});
        const glm::mat4 toWorld = ps->SimulationToWorld();
        const auto positions = ps->positions();
        const auto sizes = ps->sizes();
        const auto colors = ps->colors();
        const auto ages = ps->ages();
        const auto lifetimes = ps->lifetimes();
        for (size_t i = 0; i < count; ++i)
            m_particles.push_back(
                {glm::vec3(toWorld * glm::vec4(positions[i], 1.0f)), sizes[i], colors[i], ages[i], lifetimes[i]});
    }
}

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
