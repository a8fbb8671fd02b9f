#pragma once
// Colliders: a box, a sphere or a capsule on a scene object, solid or a trigger, with a centre
// offset in the object's local space. The world shape follows the object's transform, scale
// included. A collider takes part in the physics while it is enabled on an active object:
//
// - Triggers: when two colliders of different objects start, keep and stop overlapping and at
//   least one is a trigger, OnTriggerEnter / OnTriggerStay / OnTriggerExit reach the enabled
//   behaviours of both objects, each told the other's collider. No rigid body is needed on
//   either side: objects moved by their transforms (the pan, the cups) meet still zones as
//   well as bodies do. Every overlap counts, also between two colliders that stand still (a
//   collider switched on inside a zone enters it), and Stay comes every step while it lasts.
//   The calls go to the behaviours on the collider's own object.
// - Contacts: two solid colliders touch when at least one belongs to a dynamic Rigidbody; both
//   objects get OnCollisionEnter / Stay / Exit with a Collision record.
// - Leaving: when a collider stops taking part while it overlaps others (its object switched
//   off or destroyed, the collider disabled or removed), each of those overlaps ends at once
//   and the OTHER side gets its Exit, told the leaving collider (still whole at that moment).
//   The leaving side's own behaviours get nothing: they are being switched off or torn down.
//   A destroyed object stops receiving calls as soon as its destruction is asked for and forms
//   no new overlaps; the others keep the overlaps they have with it until it is removed at the
//   end of the frame, and get their Exit then. So every Enter a behaviour
//   gets is followed by one Exit, unless that behaviour's own object leaves first.
//   When the world itself shuts down, nothing more is delivered.

#include "engine/core/Behaviour.h"
#include "engine/core/RuntimeState.h"
#include "engine/physics/internal/Shapes.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class ComponentRegistry;
class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetTrigger(bool trigger);
    const glm::vec3& center() const { return m_center; }
    void SetCenter(const glm::vec3& center);

    phys::ShapeKind shapeKind() const { return m_kind; }
    // The shape in world space as the transform stands now.
    phys::WorldShape worldShape() const { return ShapeIn(FrameOf(transform())); }
    // The shape placed by a given frame of its object.
    phys::WorldShape ShapeIn(const phys::Frame& frame) const;
    // A transform's placement in the world as it stands now.
    static phys::Frame FrameOf(const Transform& t);
    // World-space bounding box as the transform stands now.
    phys::Aabb bounds() const { return worldShape().bounds; }

    // The body this collider moves with: on its own object or the nearest above it.
    Rigidbody* attachedRigidbody() const { return m_run->body; }
    bool CompareTag(std::string_view tag) const;
    const std::string& tag() const;
    // Taking part in the physics now (enabled on an active object).
    bool IsRegistered() const { return m_run->slot != kNoSlot; }

protected:
    explicit Collider(phys::ShapeKind kind) : Behaviour(FrameHooks::None), m_kind(kind) {}

    void OnEnable() override;
    void OnDisable() override;
    // Call after a change of the shape's parameters.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsComponents(ComponentRegistry& registry);  // scene data
    static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

    // The behaviours of the object other than colliders, rebuilt when its component list changes.
    const std::vector<Behaviour*>& Receivers();
    // Some behaviour of the object may take stay calls (of triggers, else of contacts).
    bool WantsStay(bool trigger);
    // Takes the stay wants anew from the receivers (a default stay hook may have just run).
    void RefreshStayWants();

    phys::ShapeKind m_kind;
    bool m_isTrigger = false;
    glm::vec3 m_center{0.0f};

protected:
    // Shape parameters of every kind, kept here so the physics builds shapes without a call
    // through the concrete class.
    glm::vec3 m_size{1.0f};  // box
    float m_radius = 0.5f;   // sphere, capsule
    float m_height = 2.0f;   // capsule
    int m_direction = 1;     // capsule

private:
    // The physics' bookkeeping while the collider takes part.
    struct Runtime {
        PhysicsWorld* physics = nullptr;
        uint32_t slot = kNoSlot;
        uint32_t serial = 0;  // changes with every registration
        Rigidbody* body = nullptr;
        std::vector<Behaviour*> receivers;
        uint64_t receiversVersion = ~uint64_t(0);  // the object's components version they were built from
        bool wantsTriggerStay = false;
        bool wantsCollisionStay = false;
    };
    RuntimeState<Runtime> m_run;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(phys::ShapeKind::Box) {}
    // Full edge lengths in local units.
    const glm::vec3& size() const { return m_size; }
    void SetSize(const glm::vec3& size);
    std::unique_ptr<Component> Clone() const override { return CloneAs<BoxCollider>(); }
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(phys::ShapeKind::Sphere) {}
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    std::unique_ptr<Component> Clone() const override { return CloneAs<SphereCollider>(); }
};

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(phys::ShapeKind::Capsule) {}
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    // Total length along the direction, both caps included.
    float height() const { return m_height; }
    void SetHeight(float height);
    // 0 = X, 1 = Y, 2 = Z.
    int direction() const { return m_direction; }
    void SetDirection(int direction);
    std::unique_ptr<Component> Clone() const override { return CloneAs<CapsuleCollider>(); }
};

}  // namespace engine
