/*
 * Puts ports and credentials together into the current world's start record; without a world the
 * call does nothing.
 */
#include "game/services/ServiceRegistry.h"

#include "engine/core/World.h"

namespace Game {

void ServiceRegistry::Set(const platform::ServicePorts& ports, Credentials credentials) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    GameStart& start = GameStart::Of(*world);
    start.services = ports;
    start.credentials = std::move(credentials);
}

}  // namespace Game
