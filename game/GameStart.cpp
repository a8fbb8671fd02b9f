/*
 * Keeps one set of start values per world, as a world service: writers name the world, readers use
 * the current one.
 */
#include "game/GameStart.h"

#include "engine/core/World.h"

namespace Game {
namespace {

struct GameStartRecord final : engine::WorldService {
    GameStart start;
    void OnWorldShutdown() override { start.services = {}; }
};

}  // namespace

const GameStart& GameStart::Current() {
    // Static, because the caller receives a reference to it.
    static const GameStart kNone;
    const engine::World* world = engine::World::Current();
    const GameStartRecord* record = world ? world->FindService<GameStartRecord>() : nullptr;
    return record ? record->start : kNone;
}

GameStart& GameStart::Of(engine::World& world) {
    return world.GetService<GameStartRecord>().start;
}

}  // namespace Game
