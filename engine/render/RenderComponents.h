#pragma once
// Scene data for the looks of objects. RegisterRenderComponents adds "MeshRenderer":
//
//   {"type": "MeshRenderer", "enabled": true, "fields": {
//      "mesh": "cylinder",
//      "material": "Belt"}}
//
// "mesh" names a mesh of MeshLibrary::Shared() (a built-in shape or an added lathe mesh).
// "material" names a shared material of MaterialLibrary::Shared(), or defines one:
//   {"name": "Belt", "color": "#FFFFFF", "texture": "Textures/belt.png", "offset": [0, 0], "scale": [1, 1]}
// A definition whose name is new adds the material to the library; a name that is already
// there means that material as it is (the first definition wins), so every renderer that
// names it shares it. Unknown names and keys are one error line each.

#include "engine/data/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry);

template <>
struct FieldCodec<std::shared_ptr<const Mesh>> {
    static constexpr bool kHasRefs = false;
    static void Read(std::shared_ptr<const Mesh>& out, const nlohmann::json& j, FieldContext& ctx);
};

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static constexpr bool kHasRefs = false;
    static void Read(std::shared_ptr<Material>& out, const nlohmann::json& j, FieldContext& ctx);
};

}  // namespace engine
