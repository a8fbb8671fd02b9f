#pragma once
// Material: how a surface looks — a name, a colour (RGBA, 0..1), an optional main texture by
// asset address, and that texture's offset and scale. Materials are shared assets held by
// std::shared_ptr: every renderer that holds one sees its changes (a scrolling belt moves on
// every renderer at once). MeshRenderer::material() makes a renderer its own instance.

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Material {
public:
    explicit Material(std::string name = "Material", const glm::vec4& color = glm::vec4(1.0f))
        : m_name(std::move(name)), m_color(color) {}

    static std::shared_ptr<Material> Create(std::string name, const glm::vec4& color = glm::vec4(1.0f)) {
        return std::make_shared<Material>(std::move(name), color);
    }
    // A separate copy of `source`, named "<name> (Instance)".
    static std::shared_ptr<Material> Instance(const Material& source);

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const glm::vec4& color() const { return m_color; }
    void SetColor(const glm::vec4& color) { m_color = color; }

    // Asset address of the main texture; empty when the material has none.
    const std::string& mainTexture() const { return m_mainTexture; }
    bool HasMainTexture() const { return !m_mainTexture.empty(); }
    void SetMainTexture(std::string address) { m_mainTexture = std::move(address); }
    const glm::vec2& mainTextureOffset() const { return m_mainTextureOffset; }
    void SetMainTextureOffset(const glm::vec2& offset) { m_mainTextureOffset = offset; }
    const glm::vec2& mainTextureScale() const { return m_mainTextureScale; }
    void SetMainTextureScale(const glm::vec2& scale) { m_mainTextureScale = scale; }

private:
    std::string m_name;
    glm::vec4 m_color{1.0f};
    std::string m_mainTexture;
    glm::vec2 m_mainTextureOffset{0.0f};
    glm::vec2 m_mainTextureScale{1.0f};
};

// Shared materials by name, for scene data that names them (main thread only). Each world has
// its own, as what a world does to a shared material (a scrolled texture) is its own.
class MaterialLibrary {
public:
    // The current world's library; a std::logic_error without a current world.
    static MaterialLibrary& Shared();

    // The material added under `name`, or null.
    std::shared_ptr<Material> Find(std::string_view name) const;
    // Adds `material` under its current name; refused (false, one error line) for a taken name.
    bool Add(std::shared_ptr<Material> material);
    bool Remove(std::string_view name);

private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> m_materials;
};

}  // namespace engine
