#pragma once
// Scene data for the animation components. RegisterAnimComponents adds:
//
//   {"type": "Animator", "fields": {"controller": "Anim/Goal.controller", "speed": 1}}
//   {"type": "SmoothPath", "fields": {"waypoints": [[0, 0, 0], [0, 0, 10], [5, 0, 20]], "looped": false}}
//   {"type": "DollyCart", "fields": {"path": {"ref": "/Track"}, "speed": 2, "position": 0,
//                                    "positionUnits": "Distance", "turnWithPath": true}}
//
// "controller" is the asset address of a controller file (AnimatorControllerAsset.h). It is read
// while the scene data is read, through the world's catalogue, and shared by every animator
// that names it; the animator takes it when it wakes (unless code gave it one before), so it is
// ready by every Start. A missing or broken file is one error line naming the field, the address
// and the reason; the animator is then left without a controller. Applications that load
// controllers by handle also call RegisterAnimatorControllerAssetType().
// "positionUnits" is one of PathUnits, Distance, Normalized.

#include "engine/anim/AnimatorControllerRef.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry);

template <>
struct FieldCodec<AnimatorControllerRef> {
    static constexpr bool kHasRefs = false;  // a controller is an asset, outside any hierarchy
    static void Read(AnimatorControllerRef& out, const nlohmann::json& j, FieldContext& ctx);
};

}  // namespace engine
