/*
 * Binds the field names of scene data to members of the colliders and bodies. A field may carry a
 * check that returns an empty string to accept a value, or the text of the refusal. Fields
 * registered without one have no range check here.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

namespace engine {

namespace {

// Why a value read from data is refused, or "" when it is fine.
using Check = std::string (*)(float value);

// NaN fails the comparison, so it is refused along with zero and negative values; the other two
// checks refuse it the same way.
std::string Positive(float v) {
    return v > 0.0f ? "" : fmt::format("must be above zero, got {}", v);
}
// There is no upper limit: a friction of 1.5 passes here, while UnitRange would refuse it.
std::string NotNegative(float v) {
    return v >= 0.0f ? "" : fmt::format("must be zero or more, got {}", v);
}
std::string UnitRange(float v) {
    return v >= 0.0f && v <= 1.0f ? "" : fmt::format("must be between 0 and 1, got {}", v);
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Add<Collider>("Collider").Field("isTrigger", &Collider::m_isTrigger).Field("center", &Collider::m_center);
    registry.Add<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &Collider::m_size);
    // Sphere and capsule bind the same m_radius, which is declared in Collider like the other
    // shape members.
    registry.Add<SphereCollider>("SphereCollider").Base<Collider>().Field("radius", &Collider::m_radius);
    registry.Add<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &Collider::m_radius)
        .Field("height", &Collider::m_height)
        .Field("direction", &Collider::m_direction, [](int d) -> std::string {
            return d >= 0 && d <= 2 ? "" : fmt::format("must be 0 (X), 1 (Y) or 2 (Z), got {}", d);
        });

    registry.Add<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::m_mass, Check(&Positive))
        .Field("velocity", &Rigidbody::m_velocity)
        .Field("useGravity", &Rigidbody::m_useGravity)
        .Field("isKinematic", &Rigidbody::m_isKinematic)
        .Field("drag", &Rigidbody::m_drag, Check(&NotNegative))
        .Field("bounciness", &Rigidbody::m_bounciness, Check(&UnitRange))
        .Field("friction", &Rigidbody::m_friction, Check(&NotNegative));
}

}  // namespace engine
