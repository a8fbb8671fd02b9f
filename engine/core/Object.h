#pragma once
// Base of every engine object that can be destroyed: scene objects and their components.
// Destroy() is deferred to the end of the frame; until then the object is still there.

#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {

class Object {
public:
    virtual ~Object();

    // Asks for destruction at the end of this frame. A second request does nothing.
    static void Destroy(Object* object);
    template <typename T>
    static void Destroy(const Ref<T>& ref) {
        Destroy(static_cast<Object*>(ref.Get()));
    }

    bool IsDestroyRequested() const { return m_destroyRequested; }
    // A process-unique id, stable for the object's life.
    uint64_t InstanceId() const { return m_instanceId; }

protected:
    Object();
    // A copy is a new object with a new identity; nothing but the fields of subclasses is copied.
    Object(const Object&);
    Object& operator=(const Object&) = delete;

    // Called by Destroy(); the subclass queues itself with the world.
    virtual void RequestDestroy() = 0;
    // Makes every Ref to this object read as empty from now on (teardown calls it first).
    void InvalidateRefs();

private:
    friend LifeToken* detail::AcquireToken(Object*);
    friend class World;

    LifeToken* m_token = nullptr;
    uint64_t m_instanceId;
    bool m_destroyRequested = false;
    bool m_refsInvalid = false;
};

}  // namespace engine
