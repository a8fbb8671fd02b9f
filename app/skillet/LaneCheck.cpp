/*
 * Logs one error for each direct child of a map that counts as lane content and stands too far to
 * the side. The limit is asked of the map's own player, so maps with different limits are each
 * held to theirs. Nothing is returned: the error lines are the whole result.
 */
#include "app/skillet/LaneCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/play/Cap.h"
#include "game/play/Player.h"
#include "game/play/Tags.h"

#include <array>
#include <cmath>
#include <string_view>

namespace skillet {
namespace {

// A cap counts by its component whatever its tag; the zones are known by their tag alone.
bool IsLaneContent(const engine::GameObject& object) {
    if (object.GetComponent<Game::Cap>()) return true;
    constexpr std::array<std::string_view, 5> kZoneTags{Game::Tags::kBurn, Game::Tags::kFire, Game::Tags::kFlavor,
                                                        Game::Tags::kCapMachine, Game::Tags::kCornShower};
    for (std::string_view tag : kZoneTags)
        if (object.tag() == tag) return true;
    return false;
}

}  // namespace

void CheckLanes(const engine::GameObject& map, const std::string& address) {
    const Game::Player* player = map.GetComponentInChildren<Game::Player>(true);
    if (!player) return;
    const float limit = player->XLimit();
    for (size_t i = 0; i < map.childCount(); ++i) {
        const engine::GameObject& child = *map.GetChild(i);
        if (!IsLaneContent(child)) continue;
        const float x = child.transform().localPosition().x;
        // The limit itself still passes: with a limit of 2.5, x = -2.5 is accepted and x = 2.6 is
        // reported.
        if (std::abs(x) <= limit) continue;
        engine::Log::Error(
            "[AssetCheck] {0}: object '{1}' stands at x {2}, outside the lane the runner and the run camera reach "
            "(xLimit {3})",
            address, engine::ObjectPath(child), x, limit);
    }
}

}  // namespace skillet
