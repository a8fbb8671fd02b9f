/*
 * Connects a renderer to its mesh, its material and the current world's RenderScene. Enabling
 * lists it there; disabling or destruction takes it off. World bounds are computed on request and
 * cached against the mesh pointer and the transform's version.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

MeshRenderer::~MeshRenderer() {
    // SIZE_MAX is the index of a renderer that was never listed, so there is nothing to take off.
    if (m_run->sceneIndex == SIZE_MAX) return;
    if (World* w = World::Current())
        if (auto* scene = w->FindSystem<RenderScene>()) scene->Remove(*this);
}

bool MeshRenderer::SetMesh(std::string_view name) {
    std::shared_ptr<const Mesh> mesh = MeshLibrary::Shared().Find(name);
    if (!mesh) Log::Error("MeshRenderer on '{0}': unknown mesh '{1}'", gameObject().name(), std::string(name));
    SetMesh(std::move(mesh));
    return m_mesh != nullptr;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    m_mesh = std::move(mesh);
    m_run->boundsMesh = nullptr;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    m_material = std::move(material);
    // Without this, a later material() would hand out the shared asset as if it were this
    // renderer's own, and edits would reach every holder.
    m_run->ownsInstance = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!m_run->ownsInstance) {
        m_material = m_material ? Material::Instance(*m_material) : Material::Create("Default (Instance)");
        m_run->ownsInstance = true;
    }
    return m_material;
}

Bounds MeshRenderer::bounds() const {
    const Transform& t = transform();
    // Version 0 marks a cache that was never filled.
    if (m_run->boundsMesh == m_mesh.get() && m_run->boundsVersion == t.version() && m_run->boundsVersion != 0)
        return m_run->worldBounds;
    m_run->worldBounds = m_mesh ? m_mesh->bounds.Transformed(t.localToWorldMatrix())
                                : Bounds::FromCenterExtents(t.position(), glm::vec3(0.0f));
    m_run->boundsMesh = m_mesh.get();
    m_run->boundsVersion = t.version();
    return m_run->worldBounds;
}

void MeshRenderer::OnEnable() {
    if (World* w = World::Current()) w->GetSystem<RenderScene>().Add(*this);
}

void MeshRenderer::OnDisable() {
    if (m_run->sceneIndex == SIZE_MAX) return;
    if (World* w = World::Current())
        if (auto* scene = w->FindSystem<RenderScene>()) scene->Remove(*this);
}

}  // namespace engine
