/*
 * Finds effect templates by name with a linear scan and spawns clones of the match. Playback,
 * registration and the existence check share that one lookup, so they agree on which entry a name
 * means. Empty references in the list are skipped, not removed.
 */
#include "framework/EffectManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace TavikLib {

EffectResource* EffectManager::Find(std::string_view name) const {
    for (const auto& resource : m_effectResources)
        if (resource && resource->Name() == name) return resource.Get();
    return nullptr;
}

bool EffectManager::IsExistResource(std::string_view name) const {
    return Find(name) != nullptr;
}

engine::GameObject* EffectManager::Play(std::string_view name, const glm::vec3& pos) {
    EffectResource* resource = Find(name);
    if (!resource) return nullptr;
    // A negative value, such as the default -1, skips the timed destroy below; 0 still schedules
    // one, with no delay.
    const float lifeTime = resource->LifeTime();
    engine::GameObject* clone = engine::GameObject::Instantiate(resource->Template());
    clone->SetActive(true);
    clone->transform().SetPosition(pos);
    if (engine::Transform* root = m_rootEffect.Get()) clone->SetParent(&root->gameObject(), true);
    // The world keeps the timer: the clone goes on time also when the manager is switched off
    // or gone by then.
    if (lifeTime >= 0.0f) engine::Object::Destroy(clone, lifeTime);
    return clone;
}

void EffectManager::AddResource(EffectResource* resource) {
    if (!resource) return;
    const std::string& name = resource->Name();
    if (IsExistResource(name)) {
        engine::Log::Warn("[EffectManager] 同名のリソースがEffectManagerに登録されています name:{0}", name);
        return;
    }
    m_effectResources.emplace_back(resource);
}

void EffectManager::DeleteResource(std::string_view name) {
    // The null test comes first because an empty reference has no name to compare; such entries
    // stay in the list.
    std::erase_if(m_effectResources, [name](const engine::Ref<EffectResource>& r) { return r && r->Name() == name; });
}

}  // namespace TavikLib
