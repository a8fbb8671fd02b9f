/*
 * Ties the keys of scene data to members of the gameplay components, and prepares the names that
 * data may refer to. The small functions at the top are checks passed along with single fields: an
 * empty string accepts the value, any other string says what is wrong with it.
 * RegisterPlayComponents is the one entry point.
 */
#include "game/play/PlayComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/play/CameraControl.h"
#include "game/play/CameraObject.h"
#include "game/play/Cap.h"
#include "game/play/CornShower.h"
#include "game/play/Flavor.h"
#include "game/play/GameFeel.h"
#include "game/play/GameMeshes.h"
#include "game/play/GoalAnimation.h"
#include "game/play/Player.h"
#include "game/play/Popcorn.h"
#include "game/play/RunResult.h"

#include <fmt/format.h>

namespace Game {

namespace {

// A per-frame step that must shrink something: x above zero, or the shrinking never ends.
std::string ShrinkStep(const glm::vec3& v) {
    // Only x is tested; y and z may hold anything. A NaN is refused too, since it compares false.
    return v.x > 0.0f ? "" : fmt::format("must have an x above zero, got {}", v.x);
}
std::string AtLeastOne(int n) {
    // 1 passes; 0 gives "must be 1 or more, got 0".
    return n >= 1 ? "" : fmt::format("must be 1 or more, got {}", n);
}
// Shares of the best score for one, two and three stars.
std::string StarShares(const std::vector<float>& shares) {
    // The count is tested first because the next check reads indices 0 to 2.
    if (shares.size() != 3) return fmt::format("must hold 3 shares (one, two, three stars), got {}", shares.size());
    // Equal neighbours are allowed: 0.5, 0.5, 1 passes, while 0.4, 0.3, 0.9 fails on the second
    // step. Written as a negated whole, the test also refuses NaN.
    if (!(shares[0] > 0.0f && shares[0] <= shares[1] && shares[1] <= shares[2] && shares[2] <= 1.0f))
        return fmt::format("must rise within (0, 1], got {}, {}, {}", shares[0], shares[1], shares[2]);
    return "";
}
std::string TwoNumbers(const std::vector<float>& range) {
    // Tests the count alone: 0.1, 0.5 passes, a single 0.1 is refused with "got 1".
    return range.size() == 2 ? "" : fmt::format("must hold 2 numbers (minimum, maximum), got {}", range.size());
}

}  // namespace

void RegisterPlayComponents(engine::ComponentRegistry& registry) {
    // Both this and AddGameMeshes guard against repeats, so calling them again adds nothing twice.
    GoalAnimation::RegisterMethods();
    RegisterGameFeel(registry);
    AddGameMeshes();  // before any scene data names them
    // The strings are the contract with scene data and must match it to the letter, with or
    // without the leading underscore. A C++ member can be renamed freely; changing its key cuts
    // off data that uses the old one.
    registry.Add<Player>("Player")
        .Field("_Sensitivity", &Player::m_sensitivity)
        .Field("xLimit", &Player::xLimit)
        .Field("s_capDistance", &Player::s_capDistance)
        .Field("_CameraControlScript", &Player::m_cameraControlScript)
        .Field("_HandObjectList", &Player::m_handObjectList)
        .Field("_FlypanObject", &Player::m_flypanObject);
    registry.Add<Cap>("Cap")
        .Field("_PlayerScript", &Cap::m_playerScript)
        .Field("_Popcorn", &Cap::m_popcorn)
        .Field("s_scaleSize", &Cap::s_scaleSize)
        .Field("s_scaleSpeed", &Cap::s_scaleSpeed, &ShrinkStep)
        .Field("_CameraControlScript", &Cap::m_cameraControlScript);
    // CapDebug lists no keys of its own: it takes those of Cap, so a field added above serves
    // both.
    registry.Add<CapDebug>("CapDebug").Base<Cap>();
    // The lower-case "o" in "_CapPopcornobjectList" is part of the key, although the member is
    // spelled differently.
    registry.Add<Popcorn>("Popcorn")
        .Field("_PopcornObjectList", &Popcorn::m_popcornObjectList)
        .Field("_FlavorObjectList", &Popcorn::m_flavorObjectList)
        .Field("_FirePopcornObjectList", &Popcorn::m_firePopcornObjectList)
        .Field("_CapPopcornobjectList", &Popcorn::m_capPopcornObjectList)
        .Field("_CornEffectObject", &Popcorn::m_cornEffectObject)
        .Field("_CornEffectNum", &Popcorn::m_cornEffectNum, &AtLeastOne)
        .Field("_PopcornScale", &Popcorn::m_popcornScale)
        .Field("_PopcornScaleSpeed", &Popcorn::m_popcornScaleSpeed, &ShrinkStep)
        .Field("_PopcornEffectDelayRange", &Popcorn::m_popcornEffectDelayRange, &TwoNumbers)
        .Field("_PopcornEffectHeightRange", &Popcorn::m_popcornEffectHeightRange, &TwoNumbers)
        .Field("_PopcornEffectStateNum", &Popcorn::m_popcornEffectStateNum);
    registry.Add<Flavor>("Flavor").Field("flavorType", &Flavor::flavorType);
    // Registered without fields so that scene data can still name the type.
    registry.Add<CornShower>("CornShower");
    registry.Add<CameraObject>("CameraObject")
        .Field("_path", &CameraObject::m_path)
        .Field("_cart", &CameraObject::m_cart)
        .Field("_camera", &CameraObject::m_camera);
    registry.Add<CameraControl>("CameraControl")
        .Field("cameraIndex", &CameraControl::cameraIndex)
        .Field("_CameraObjectList", &CameraControl::m_cameraObjectList);
    // Of these fields only the star shares carry a check; point values may be zero or negative.
    registry.Add<RunResult>("RunResult")
        .Field("_Player", &RunResult::m_player)
        .Field("_PlainPoints", &RunResult::m_plainPoints)
        .Field("_PoppedPoints", &RunResult::m_poppedPoints)
        .Field("_FlavorPoints", &RunResult::m_flavorPoints)
        .Field("_LidPoints", &RunResult::m_lidPoints)
        .Field("_BurntPoints", &RunResult::m_burntPoints)
        .Field("_CupBonus", &RunResult::m_cupBonus)
        .Field("_StarShares", &RunResult::m_starShares, &StarShares)
        .Field("_BestScore", &RunResult::m_bestScore);
    // m_player is private and reachable here because GoalAnimation names this function as a
    // friend. A new component with private fields needs the same.
    registry.Add<GoalAnimation>("GoalAnimation").Field("_Player", &GoalAnimation::m_player);
}

}  // namespace Game
