/*
 * The default Clone and RemapReferences delegate to the current world's clone table; without a
 * world or table, Clone yields null and remapping does nothing. Destruction is only requested here
 * and queued with the world.
 */
#include "engine/core/Component.h"

#include "engine/core/CloneTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

std::unique_ptr<Component> Component::Clone() const {
    const World* world = World::Current();
    const CloneTable* table = world ? world->cloneTable() : nullptr;
    return table ? table->Clone(*this) : nullptr;
}

void Component::RemapReferences(const CloneMap& map) {
    const World* world = World::Current();
    if (const CloneTable* table = world ? world->cloneTable() : nullptr) table->Remap(*this, map);
}

bool Component::IsActiveAndEnabled() const {
    // A component not yet attached to an object counts as inactive.
    return m_live->gameObject && m_live->gameObject->activeInHierarchy() && IsEnabledSelf();
}

void Component::RequestDestroy() {
    // The object's own transform is refused because the other components keep a direct pointer to
    // it; it goes only with the object.
    if (m_live->gameObject && static_cast<const Component*>(&m_live->gameObject->transform()) == this) {
        Log::Error("A Transform cannot be destroyed alone; destroy its GameObject '{0}'", m_live->gameObject->name());
        return;
    }
    if (m_live->gameObject) m_live->gameObject->NoteStructureChange();
    if (World* w = World::Current()) w->QueueDestroy(*this);
}

}  // namespace engine
