#pragma once
// GameDef: fixed values of the game that several parts compare with.

#include <cstdint>

namespace Game {

struct GameDef {
    // Marks a consent record that has never been given.
    static constexpr int32_t InvalidPrivacyPolicyVersion = -1;
};

}  // namespace Game
