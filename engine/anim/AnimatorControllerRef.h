#pragma once
// AnimatorControllerRef: a scene-data reference to an animator controller by asset address
// ("controller": "Anim/Goal.controller"). The scene reader resolves it at once through the
// world's catalogue (AnimComponents.h); the Animator takes the controller when it wakes.

#include <memory>
#include <string>

namespace engine {

class AnimatorController;

struct AnimatorControllerRef {
    std::string address;                             // empty: none set by data
    std::shared_ptr<AnimatorController> controller;  // null when unresolved

    friend bool operator==(const AnimatorControllerRef&, const AnimatorControllerRef&) = default;
};

}  // namespace engine
