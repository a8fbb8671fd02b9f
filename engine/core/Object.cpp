/*
 * Gives engine objects their ids, their destruction requests and the life token that Refs read.
 * The token is made when the first Ref is taken and can outlive the object, which clears the
 * token's pointer on teardown. A destruction request goes to the subclass at once or to the
 * current world's timer.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> s_nextId{1};
}

namespace detail {

LifeToken* AcquireToken(Object* object) {
    if (object->m_refsInvalid) return nullptr;
    // The first Ref brings the count to 2, so the token outlasts whichever side goes first.
    if (!object->m_token) object->m_token = new LifeToken{object, 1};  // the object's own share
    ++object->m_token->refs;
    return object->m_token;
}

void ReleaseToken(LifeToken* token) {
    if (token && --token->refs == 0) delete token;
}

}  // namespace detail

Object::Object() : m_instanceId(s_nextId.fetch_add(1, std::memory_order_relaxed)) {}

Object::Object(const Object&) : Object() {}

uint64_t Object::MadeCount() {
    return s_nextId.load(std::memory_order_relaxed) - 1;
}

Object::~Object() {
    InvalidateRefs();
}

void Object::InvalidateRefs() {
    // Set before the token is dropped, so a Ref taken later in teardown comes out empty.
    m_refsInvalid = true;
    if (m_token) {
        m_token->object = nullptr;
        detail::ReleaseToken(m_token);
        m_token = nullptr;
    }
}

void Object::Destroy(Object* object) {
    if (!object || object->m_destroyRequested) return;
    object->m_destroyRequested = true;
    object->RequestDestroy();
}

void Object::DestroyAfterTicks(Object* object, int64_t ticks) {
    if (!object || object->m_destroyRequested) return;
    World* world = World::Current();
    if (ticks <= 0 || !world) {
        Destroy(object);
        return;
    }
    world->DestroyAt(*object, Time::ticks() + ticks);
}

}  // namespace engine
