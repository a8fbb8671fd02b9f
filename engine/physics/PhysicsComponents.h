#pragma once
// Scene data for the physics components. RegisterPhysicsComponents adds:
//
//   {"type": "BoxCollider", "enabled": true, "fields": {"isTrigger": true, "center": [0, 0.5, 0], "size": [2, 1, 2]}}
//   {"type": "SphereCollider", "fields": {"isTrigger": false, "center": [0, 0, 0], "radius": 0.5}}
//   {"type": "CapsuleCollider", "fields": {"isTrigger": false, "center": [0, 1, 0], "radius": 0.5, "height": 2,
//                                          "direction": 1}}
//   {"type": "Rigidbody", "fields": {"mass": 1, "velocity": [0, 0, 0], "useGravity": true, "isKinematic": false,
//                                    "drag": 0, "bounciness": 0.1, "friction": 0.4}}
//
// "Collider" names any of the three in references ({"ref": "/Zone", "component": "Collider"});
// it cannot be added itself. "direction" is the capsule's axis: 0 = X, 1 = Y, 2 = Z. Sizes and
// radii are used by magnitude, as in code. A value the component would refuse or clamp (a mass
// at or below zero, a negative drag or friction, a bounciness outside 0..1, a direction other
// than 0..2) is one error line and the field keeps its default.
//
// The fields are written before the component wakes; colliders and bodies join the physics
// only when enabled, so the values read are what they join with.

#include "engine/data/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
