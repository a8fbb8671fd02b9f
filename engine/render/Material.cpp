/*
 * Copies materials and keeps a name-to-material map per world. Shared() reaches the map through
 * the current world's WorldMaterials service, so a current world has to exist first. Find, Add and
 * Remove work on that map, whose entries share ownership with whoever else holds the material.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <stdexcept>

namespace engine {

std::shared_ptr<Material> Material::Instance(const Material& source) {
    auto copy = std::make_shared<Material>(source);
    copy->m_name = source.m_name + " (Instance)";
    return copy;
}

namespace {

struct WorldMaterials final : WorldService {
    MaterialLibrary library;
};

}  // namespace

MaterialLibrary& MaterialLibrary::Shared() {
    WorldMaterials* materials = World::CurrentService<WorldMaterials>();
    if (!materials) throw std::logic_error("MaterialLibrary::Shared() needs a current engine::World");
    return materials->library;
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) const {
    auto it = m_materials.find(name);
    return it == m_materials.end() ? nullptr : it->second;
}

bool MaterialLibrary::Add(std::shared_ptr<Material> material) {
    if (!material) return false;
    if (m_materials.count(material->name()) != 0) {
        Log::Error("MaterialLibrary: material '{0}' couldn't be added: the name is taken", material->name());
        return false;
    }
    // The key is a separate copy, so moving it into the map leaves the material's own name intact,
    // and a later SetName does not move the entry to the new name.
    std::string name = material->name();
    m_materials.emplace(std::move(name), std::move(material));
    return true;
}

bool MaterialLibrary::Remove(std::string_view name) {
    auto it = m_materials.find(name);
    if (it == m_materials.end()) return false;
    m_materials.erase(it);
    return true;
}

}  // namespace engine
