/*
 * Reports a missing player once at Awake and reads the goal state live from the player, so without
 * one isGoal stays false.
 */
#include "game/run/Stage.h"

#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "game/play/Player.h"

namespace RunGame {

void Stage::Awake() {
    if (!m_player)
        engine::Log::Error("[Stage] {0}: _Player is not set; the stage never reaches its goal",
                           engine::ObjectPath(gameObject()));
}

bool Stage::isGoal() const {
    const Game::Player* player = m_player.Get();
    return player && player->isFinish();
}

}  // namespace RunGame
