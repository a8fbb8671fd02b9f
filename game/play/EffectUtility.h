#pragma once
// EffectUtility: the game's effect shortcuts on the EffectManager of the loaded scenes.

#include "engine/core/GameObject.h"

#include <glm/glm.hpp>

#include <string_view>

namespace Game {

class EffectUtility {
public:
    // Play("Confetti2D") on the manager; null when there is none or the name is not registered.
    static engine::GameObject* PlayConfetti();

    // EffectManager::Play for callers that need the effect: when nothing comes back (no
    // manager, or the name is not registered) one error line names the effect and `user`, once
    // per manager and name, and null is returned.
    static engine::GameObject* PlayOrReport(std::string_view name, const glm::vec3& pos, std::string_view user);
};

}  // namespace Game
