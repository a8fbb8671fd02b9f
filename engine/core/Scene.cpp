/*
 * Answers each query by looking the id up in the current world at the time of the call. Without a
 * world, or with id 0 or an id the world does not find, the answer is false, an empty name or an
 * empty list.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

bool Scene::IsValid() const {
    World* w = World::Current();
    return w && m_id != 0 && w->FindScene(m_id) != nullptr;
}

bool Scene::IsLoaded() const {
    World* w = World::Current();
    const auto* s = w && m_id != 0 ? w->FindScene(m_id) : nullptr;
    return s && s->state == SceneState::Loaded;
}

bool Scene::HasFailed() const {
    World* w = World::Current();
    const auto* s = w && m_id != 0 ? w->FindScene(m_id) : nullptr;
    return s && s->failed;
}

const std::string& Scene::Name() const {
    // Static, so the returned reference outlives the call.
    static const std::string empty;
    World* w = World::Current();
    const auto* s = w && m_id != 0 ? w->FindScene(m_id) : nullptr;
    return s ? s->name : empty;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    World* w = World::Current();
    const auto* s = w && m_id != 0 ? w->FindScene(m_id) : nullptr;
    if (!s) return out;
    out.reserve(s->roots.size());
    for (const auto& r : s->roots)
        if (!r->IsDestroyRequested()) out.push_back(r.get());
    return out;
}

}  // namespace engine
