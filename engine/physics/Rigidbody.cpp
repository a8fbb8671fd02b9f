/*
 * Holds a body's settings and pending motion, and keeps it listed with the physics system while it
 * is enabled. OnEnable stores that system and registers, and OnDisable takes the body off again.
 * Forces and the kinematic switch go through Wake, which does nothing unless the body rests.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() {
    // The stored physics pointer is compared with the current world's system before it is
    // followed, as that world may be gone by now.
    if (m_run->index != kNoIndex && World::Current() && World::Current()->FindSystem<PhysicsWorld>() == m_run->physics)
        m_run->physics->UnregisterBody(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negation so that NaN is refused too.
    if (!(mass > 0.0f)) {
        Log::Warn("Rigidbody on '{0}': mass must be above zero, {1} is ignored", gameObject().name(), mass);
        return;
    }
    m_mass = mass;
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    Wake();
    if (m_run->index != kNoIndex) m_run->physics->ReattachColliders(*this);  // contact rules change
}

void Rigidbody::Wake() {
    if (m_run->resting) m_run->physics->WakeBody(*this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    Wake();
    switch (mode) {
        case ForceMode::Force:
            // Forces add up here as acceleration: 10 on a mass of 2 adds 5.
            m_run->acceleration += force / m_mass;
            break;
        case ForceMode::Acceleration:
            m_run->acceleration += force;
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
    m_run->physics = &World::Current()->GetSystem<PhysicsWorld>();
    m_run->physics->RegisterBody(*this);
}

void Rigidbody::OnDisable() {
    if (m_run->index != kNoIndex) m_run->physics->UnregisterBody(*this);
}

}  // namespace engine
