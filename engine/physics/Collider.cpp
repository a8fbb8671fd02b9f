/*
 * Keeps a collider's stored shape values and the physics' view of it in step. Enabling finds the
 * current world's PhysicsWorld and registers there; from then on each change that goes through
 * ShapeChanged marks the collider dirty in that same system. World shapes are built on request
 * from the local fields and a frame. The behaviours that get the callbacks are cached in the
 * runtime state, together with flags telling which stay calls they may take.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    // Freed without teardown: leave the physics quietly, the other side is not told.
    if (IsRegistered() && World::Current() && World::Current()->FindSystem<PhysicsWorld>() == m_run->physics)
        m_run->physics->Unregister(*this, false);
}

// The system is stored before registering, since ShapeChanged, OnDisable and the destructor all
// reach the physics through this pointer.
void Collider::OnEnable() {
    m_run->physics = &World::Current()->GetSystem<PhysicsWorld>();
    m_run->physics->Register(*this);
}

void Collider::OnDisable() {
    if (IsRegistered()) m_run->physics->Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    m_center = center;
    ShapeChanged();
}

// While unregistered, a change only updates the fields; ShapeIn reads them afresh whenever a shape
// is asked for.
void Collider::ShapeChanged() {
    if (IsRegistered()) m_run->physics->MarkDirty(*this);
}

// Without a parent the local position, rotation and scale already are the world placement, so no
// matrix is needed.
phys::Frame Collider::FrameOf(const Transform& t) {
    if (!t.parent()) return phys::FrameOf(t.localPosition(), t.localRotation(), t.localScale());
    return phys::FrameOf(t.localToWorldMatrix());
}

phys::WorldShape Collider::ShapeIn(const phys::Frame& frame) const {
    switch (m_kind) {
        case phys::ShapeKind::Box:
            return phys::MakeBox(frame, m_center, m_size);
        case phys::ShapeKind::Sphere:
            return phys::MakeSphere(frame, m_center, m_radius);
        case phys::ShapeKind::Capsule:
            return phys::MakeCapsule(frame, m_center, m_radius, m_height, m_direction);
    }
    return {};
}

bool Collider::CompareTag(std::string_view tag) const {
    return gameObject().CompareTag(tag);
}

const std::string& Collider::tag() const {
    return gameObject().tag();
}

// Rebuilds the cache only when the object's components version differs from the one stored. The
// returned reference is to the cached list itself, so a later call may change its contents.
const std::vector<Behaviour*>& Collider::Receivers() {
    const GameObject& go = gameObject();
    if (m_run->receiversVersion != go.componentsVersion()) {
        m_run->receiversVersion = go.componentsVersion();
        m_run->receivers.clear();
        for (const auto& c : go.components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && !dynamic_cast<Collider*>(b)) m_run->receivers.push_back(b);
        }
        RefreshStayWants();
    }
    return m_run->receivers;
}

// Works on the cached list as it stands and does not check its version.
void Collider::RefreshStayWants() {
    bool trigger = false, collision = false;
    for (const Behaviour* b : m_run->receivers) {
        trigger = trigger || b->HasTriggerStayHook();
        collision = collision || b->HasCollisionStayHook();
    }
    m_run->wantsTriggerStay = trigger;
    m_run->wantsCollisionStay = collision;
}

// Receivers() is called for its side effect: it renews the flags if the component list has
// changed.
bool Collider::WantsStay(bool trigger) {
    Receivers();
    return trigger ? m_run->wantsTriggerStay : m_run->wantsCollisionStay;
}

void BoxCollider::SetSize(const glm::vec3& size) {
    m_size = size;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // Clamped to an axis index: -3 becomes 0 and 7 becomes 2.
    m_direction = direction < 0 ? 0 : (direction > 2 ? 2 : direction);
    ShapeChanged();
}

GameObject& Collision::gameObject() const {
    return collider->gameObject();
}

Transform& Collision::transform() const {
    return collider->transform();
}

}  // namespace engine
