#pragma once
// CachedComponent<T>: GetComponent<T>() of an object for lookups made every frame. The found
// component is kept and handed out again while it is alive, still on that object, not on its
// way out and the object's component list has not changed since; otherwise, or when the object
// had none, the list is searched again. So it answers what GetComponent<T>() answers now.
//
//   CachedComponent<Cap> m_cap;
//   if (Cap* cap = m_cap.Get(entry)) ...

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {

template <typename T>
class CachedComponent {
public:
    T* Get(const GameObject& go) {
        T* found = m_found.Get();
        if (found && &found->gameObject() == &go && m_version == go.componentsVersion() && !found->IsDestroyRequested())
            return found;
        found = go.GetComponent<T>();
        m_found = found;
        m_version = go.componentsVersion();
        return found;
    }

private:
    Ref<T> m_found;
    uint64_t m_version = 0;
};

}  // namespace engine
