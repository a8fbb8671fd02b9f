#pragma once
// Lookups on the scene-object tree, for a scene object (SceneObjectExtension) or its transform
// (TransformExtension).

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <string_view>
#include <vector>

namespace TavikLib {

namespace SceneObjectExtension {

// The transforms of the direct children, in child order. Unless `isIncludeInactive`, a child
// whose own active flag is off is left out (its parents' flags are not looked at).
std::vector<engine::Transform*> GetChildren(const engine::GameObject& self, bool isIncludeInactive);

// The component T of the child named `name` ("a/b" is a path of child names); null when there
// is no such child or it has no T.
template <typename T>
T* FindComponent(const engine::GameObject& self, std::string_view name) {
    engine::GameObject* child = self.Find(name);
    return child ? child->GetComponent<T>() : nullptr;
}

}  // namespace SceneObjectExtension

namespace TransformExtension {

std::vector<engine::Transform*> GetChildren(const engine::Transform& self, bool isIncludeInactive);

template <typename T>
T* FindComponent(const engine::Transform& self, std::string_view name) {
    return SceneObjectExtension::FindComponent<T>(self.gameObject(), name);
}

}  // namespace TransformExtension

}  // namespace TavikLib
