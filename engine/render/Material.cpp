#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Instance(const Material& source) {
    auto copy = std::make_shared<Material>(source);
    copy->m_name = source.m_name + " (Instance)";
    return copy;
}

}  // namespace engine
