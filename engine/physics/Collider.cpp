#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider(const Collider& other)
    : Behaviour(other),
      m_kind(other.m_kind),
      m_isTrigger(other.m_isTrigger),
      m_center(other.m_center),
      m_size(other.m_size),
      m_radius(other.m_radius),
      m_height(other.m_height),
      m_direction(other.m_direction) {}

Collider::~Collider() {
    // Freed without teardown: leave the physics quietly, the other side is not told.
    if (IsRegistered() && World::Current() && World::Current()->FindSystem<PhysicsWorld>() == m_physics)
        m_physics->Unregister(*this, false);
}

void Collider::OnEnable() {
    m_physics = &World::Current()->GetSystem<PhysicsWorld>();
    m_physics->Register(*this);
}

void Collider::OnDisable() {
    if (IsRegistered()) m_physics->Unregister(*this);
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

void Collider::ShapeChanged() {
    if (IsRegistered()) m_physics->MarkDirty(*this);
}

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

const std::vector<Behaviour*>& Collider::Receivers() {
    const auto& components = gameObject().components();
    bool same = components.size() == m_componentIds.size();
    for (size_t i = 0; same && i < components.size(); ++i) same = components[i]->InstanceId() == m_componentIds[i];
    if (!same) {
        m_componentIds.clear();
        m_receivers.clear();
        for (const auto& c : components) {
            m_componentIds.push_back(c->InstanceId());
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && !dynamic_cast<Collider*>(b)) m_receivers.push_back(b);
        }
    }
    return m_receivers;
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
