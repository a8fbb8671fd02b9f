#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return m_gameObject->transform();
}

bool Component::IsActiveAndEnabled() const {
    return m_gameObject && m_gameObject->activeInHierarchy() && IsEnabledSelf();
}

void Component::RequestDestroy() {
    if (m_gameObject && static_cast<const Component*>(&m_gameObject->transform()) == this) {
        Log::Error("A Transform cannot be destroyed alone; destroy its GameObject '{0}'", m_gameObject->name());
        return;
    }
    if (World* w = World::Current()) w->QueueDestroy(*this);
}

}  // namespace engine
