#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      m_mass(other.m_mass),
      m_velocity(other.m_velocity),
      m_useGravity(other.m_useGravity),
      m_isKinematic(other.m_isKinematic),
      m_drag(other.m_drag),
      m_bounciness(other.m_bounciness),
      m_friction(other.m_friction) {}

Rigidbody::~Rigidbody() {
    if (m_index != kNoIndex && World::Current() && World::Current()->FindSystem<PhysicsWorld>() == m_physics)
        m_physics->UnregisterBody(*this);
}

void Rigidbody::SetMass(float mass) {
    if (!(mass > 0.0f)) {
        Log::Warn("Rigidbody on '{0}': mass must be above zero, {1} is ignored", gameObject().name(), mass);
        return;
    }
    m_mass = mass;
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    if (m_index != kNoIndex) m_physics->ReattachColliders(*this);  // contact rules change
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            m_acceleration += force / m_mass;
            break;
        case ForceMode::Acceleration:
            m_acceleration += force;
            break;
        case ForceMode::Impulse:
            m_velocity += force / m_mass;
            break;
        case ForceMode::VelocityChange:
            m_velocity += force;
            break;
    }
}

void Rigidbody::OnEnable() {
    m_physics = &World::Current()->GetSystem<PhysicsWorld>();
    m_physics->RegisterBody(*this);
}

void Rigidbody::OnDisable() {
    if (m_index != kNoIndex) m_physics->UnregisterBody(*this);
}

}  // namespace engine
