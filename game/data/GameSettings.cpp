/*
 * Keeps the switches in a service of the current world: Get falls back to one static default
 * without a world or a stored service, and Set drops the values when CurrentService gives null.
 */
#include "game/data/GameSettings.h"

#include "engine/core/World.h"

namespace Game {
namespace {

struct WorldSettings final : engine::WorldService {
    GameSettingsInfo info;
};

}  // namespace

const GameSettingsInfo& GameSettings::Get() {
    static const GameSettingsInfo kNoWorld;
    const engine::World* world = engine::World::Current();
    const WorldSettings* settings = world ? world->FindService<WorldSettings>() : nullptr;
    return settings ? settings->info : kNoWorld;
}

void GameSettings::Set(const GameSettingsInfo& info) {
    if (WorldSettings* settings = engine::World::CurrentService<WorldSettings>()) settings->info = info;
}

}  // namespace Game
