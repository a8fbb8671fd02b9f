#pragma once
// MeshRenderer: the look of a scene object — a mesh (by name from MeshLibrary::Shared(), or
// given directly) and a material — as data the renderer reads. Active, enabled renderers are
// listed by the world's RenderScene. bounds() is the world-space box around the mesh.
//
// Materials follow the shared-asset rule: sharedMaterial() is the asset itself, and changing
// it changes every renderer that holds it; material() gives this renderer its own instance (a
// copy made on the first call, used from then on, also by sharedMaterial()).

#include "engine/core/Behaviour.h"
#include "engine/core/RuntimeState.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/internal/Bounds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class ComponentRegistry;

class MeshRenderer final : public Behaviour {
public:
    // A copy holds the same mesh and material (an instance of the original's is shared, not
    // owned: material() on the copy makes its own).
    MeshRenderer() : Behaviour(FrameHooks::None) {}
    ~MeshRenderer() override;

    std::unique_ptr<Component> Clone() const override { return CloneAs<MeshRenderer>(); }

    // Looks the name up in MeshLibrary::Shared(). An unknown name logs one error line naming the
    // mesh and the object, leaves the renderer without a mesh and returns false.
    bool SetMesh(std::string_view name);
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    const std::shared_ptr<const Mesh>& mesh() const { return m_mesh; }

    const std::shared_ptr<Material>& sharedMaterial() const { return m_material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material, made on first use from the shared one (or a default).
    const std::shared_ptr<Material>& material();
    bool HasMaterialInstance() const { return m_run->ownsInstance; }

    // The mesh's box in local space; empty without a mesh.
    Bounds localBounds() const { return m_mesh ? m_mesh->bounds : Bounds{}; }
    // The axis-aligned world box around the mesh under the object's world matrix; without a
    // mesh, a point box at the object's position.
    Bounds bounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderScene;
    friend void RegisterRenderComponents(ComponentRegistry& registry);

    std::shared_ptr<const Mesh> m_mesh;
    std::shared_ptr<Material> m_material;

    struct Runtime {
        bool ownsInstance = false;  // m_material is this renderer's own instance
        mutable Bounds worldBounds;
        mutable uint64_t boundsVersion = 0;  // transform version the cache was made at
        mutable const Mesh* boundsMesh = nullptr;
        size_t sceneIndex = SIZE_MAX;  // slot in RenderScene's list
    };
    RuntimeState<Runtime> m_run;
};

}  // namespace engine
