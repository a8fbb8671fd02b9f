/*
 * Collects the transforms of an object's direct children into a new vector; the transform version
 * passes its own object to the scene-object one, so the filter exists once.
 */
#include "framework/SceneObjectExtension.h"

namespace TavikLib {

std::vector<engine::Transform*> SceneObjectExtension::GetChildren(const engine::GameObject& self,
                                                                  bool isIncludeInactive) {
    std::vector<engine::Transform*> out;
    // The child count is an upper bound, since inactive children may be skipped.
    out.reserve(self.childCount());
    for (const auto& child : self.children()) {
        if (!isIncludeInactive && !child->activeSelf()) continue;
        out.push_back(&child->transform());
    }
    return out;
}

std::vector<engine::Transform*> TransformExtension::GetChildren(const engine::Transform& self, bool isIncludeInactive) {
    return SceneObjectExtension::GetChildren(self.gameObject(), isIncludeInactive);
}

}  // namespace TavikLib
