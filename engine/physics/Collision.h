#pragma once
// Collision: the contact record that OnCollisionEnter / Stay / Exit carry. Seen from the
// object that receives it: `collider` is the other one.

#include "engine/physics/internal/Shapes.h"

#include <glm/glm.hpp>

#include <array>
#include <span>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if it has one
    // From the other collider towards this one: the way this object is pushed out.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // This object's velocity minus the other's, as they met (before the contact was resolved).
    glm::vec3 relativeVelocity{0.0f};
    float depth = 0.0f;  // penetration found this step
    std::array<glm::vec3, phys::kMaxContactPoints> points{};
    int pointCount = 0;

    std::span<const glm::vec3> contacts() const { return {points.data(), size_t(pointCount)}; }
    GameObject& gameObject() const;
    Transform& transform() const;
};

}  // namespace engine
