/*
 * Reads a mesh renderer's scene fields from JSON, resolving names to the meshes and materials of
 * the shared libraries. Each reader checks the JSON kind before touching the value and, on an
 * error that stops it, reports through the context and leaves `out` as it was. The material reader
 * can also add to its library, so the order in which scene data is read decides which definition
 * of a name counts.
 */
#include "engine/render/RenderComponents.h"

#include "engine/data/JsonText.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void FieldCodec<std::shared_ptr<const Mesh>>::Read(std::shared_ptr<const Mesh>& out, const nlohmann::json& j,
                                                   FieldContext& ctx) {
    if (!j.is_string()) {
        ctx.Error(std::string("expected a mesh name, got ") + JsonKindName(j));
        return;
    }
    const std::string& name = j.get_ref<const std::string&>();
    std::shared_ptr<const Mesh> mesh = MeshLibrary::Shared().Find(name);
    if (!mesh) {
        ctx.Error("unknown mesh " + detail::Quote(name));
        return;
    }
    out = std::move(mesh);
}

void FieldCodec<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& out, const nlohmann::json& j,
                                                 FieldContext& ctx) {
    MaterialLibrary& library = MaterialLibrary::Shared();
    if (j.is_string()) {
        const std::string& name = j.get_ref<const std::string&>();
        std::shared_ptr<Material> material = library.Find(name);
        if (!material) {
            ctx.Error("unknown material " + detail::Quote(name));
            return;
        }
        out = std::move(material);
        return;
    }
    if (!j.is_object()) {
        ctx.Error(std::string("expected a material name or definition, got ") + JsonKindName(j));
        return;
    }
    const auto nameIt = j.find("name");
    // The kind is tested before get_ref, which throws on anything but a string.
    if (nameIt == j.end() || !nameIt->is_string() || nameIt->get_ref<const std::string&>().empty()) {
        ctx.Error("a material definition needs a \"name\"");
        return;
    }
    const std::string& name = nameIt->get_ref<const std::string&>();
    // Looked up before the other keys are read, so a repeated definition changes nothing and its
    // other keys are not even checked for errors.
    if (std::shared_ptr<Material> existing = library.Find(name)) {
        out = std::move(existing);
        return;
    }
    auto material = Material::Create(name);
    for (const auto& [key, value] : j.items()) {
        if (key == "name") continue;
        if (key == "color") {
            Color c;
            // A colour that can't be read leaves the one the new material was created with.
            if (detail::ReadColor(value, c, ctx)) material->SetColor({c.r, c.g, c.b, c.a});
        } else if (key == "texture") {
            std::string address;
            FieldCodec<std::string>::Read(address, value, ctx);
            material->SetMainTexture(std::move(address));
        } else if (key == "offset" || key == "scale") {
            glm::vec2 v(key == "scale" ? 1.0f : 0.0f);
            FieldCodec<glm::vec2>::Read(v, value, ctx);
            if (key == "offset")
                material->SetMainTextureOffset(v);
            else
                material->SetMainTextureScale(v);
        } else {
            // An unknown key doesn't end the loop: the other keys still apply and the material is
            // still added.
            ctx.Error("unknown key " + detail::Quote(key) + " in material " + detail::Quote(name));
        }
    }
    // Added before the move below; the other way round the library would be handed an empty
    // pointer.
    library.Add(material);
    out = std::move(material);
}

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Add<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::m_mesh)
        .Field("material", &MeshRenderer::m_material);
}

}  // namespace engine
