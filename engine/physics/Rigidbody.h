#pragma once
// Rigidbody: moves its object under gravity, forces and impulses in the physics step. A
// dynamic body is pushed out of the solid colliders it meets (its velocity into them removed,
// a little bounce and friction); a kinematic body is moved only by its transform and stands
// as a wall to dynamic ones. Bodies translate only: there is no rotation from contacts. A body
// with nothing to move it (no velocity, force or gravity) rests: the step passes it by until a
// setter, a force or a contact changes that.

#include "engine/core/Component.h"
#include "engine/core/RuntimeState.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>

namespace engine {

class ComponentRegistry;
class PhysicsWorld;
class Transform;

enum class ForceMode {
    Force,           // mass * distance / s^2, applied over the next step
    Acceleration,    // distance / s^2, applied over the next step, mass ignored
    Impulse,         // mass * distance / s, changes the velocity at once
    VelocityChange,  // distance / s, changes the velocity at once, mass ignored
};

class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float mass() const { return m_mass; }
    // Values at or below zero are refused (kept as they were) with a warning.
    void SetMass(float mass);
    const glm::vec3& velocity() const { return m_velocity; }
    void SetVelocity(const glm::vec3& v) {
        m_velocity = v;
        Wake();
    }
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool use) {
        m_useGravity = use;
        Wake();
    }
    bool IsKinematic() const { return m_isKinematic; }
    void SetKinematic(bool kinematic);
    // Linear damping per second (0: none).
    float drag() const { return m_drag; }
    void SetDrag(float drag) { m_drag = drag < 0.0f ? 0.0f : drag; }
    // Share of the speed into a surface that comes back (0..1), above a small threshold.
    float bounciness() const { return m_bounciness; }
    void SetBounciness(float b) { m_bounciness = b < 0.0f ? 0.0f : (b > 1.0f ? 1.0f : b); }
    // Coulomb friction factor against the surfaces it touches.
    float friction() const { return m_friction; }
    void SetFriction(float f) { m_friction = f < 0.0f ? 0.0f : f; }

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    bool IsDynamic() const { return !m_isKinematic; }
    // Passed by the step until something may move it.
    bool IsResting() const { return m_run->resting; }

    std::unique_ptr<Component> Clone() const override { return CloneAs<Rigidbody>(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsComponents(ComponentRegistry& registry);  // scene data
    static constexpr size_t kNoIndex = SIZE_MAX;

    void Wake();

    // The fields and runtime state the physics step reads stand together.
    float m_mass = 1.0f;
    glm::vec3 m_velocity{0.0f};
    bool m_useGravity = true;
    bool m_isKinematic = false;
    float m_drag = 0.0f;
    float m_bounciness = 0.1f;
    float m_friction = 0.4f;

    struct Runtime {
        glm::vec3 acceleration{0.0f};  // forces of this step, divided by the mass
        PhysicsWorld* physics = nullptr;
        Transform* transform = nullptr;  // the object's, while registered: read without the component's base
        size_t index = kNoIndex;         // in the physics' list of moving or of resting bodies
        bool resting = false;
    };
    RuntimeState<Runtime> m_run;
};

}  // namespace engine
