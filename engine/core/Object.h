#pragma once
// Base of every engine object that can be destroyed: scene objects and their components.
// Destroy() is deferred to the end of the frame; until then the object is still there.

#include "engine/core/Ref.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <type_traits>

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
    // Asks for destruction once `seconds` of scaled game time have passed (at the end of that
    // frame); 0 or less: as Destroy(object). The current world keeps the timer, so it runs
    // whatever becomes of the caller. Seconds as Time::ToTicks takes them.
    template <typename S>
    requires std::is_arithmetic_v<S>
    static void Destroy(Object* object, S seconds) { DestroyAfterTicks(object, Time::ToTicks(seconds)); }

    bool IsDestroyRequested() const { return m_destroyRequested; }
    // A process-unique id, stable for the object's life.
    uint64_t InstanceId() const { return m_instanceId; }
    // How many objects (scene objects and components, of every world) the process has made so
    // far: a cache of what exists can tell that nothing new was made since it looked.
    static uint64_t MadeCount();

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
    static void DestroyAfterTicks(Object* object, int64_t ticks);

    friend LifeToken* detail::AcquireToken(Object*);
    friend class World;

    LifeToken* m_token = nullptr;
    uint64_t m_instanceId;
    bool m_destroyRequested = false;
    bool m_refsInvalid = false;
};

}  // namespace engine
