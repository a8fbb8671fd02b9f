#pragma once
// Registration of the game's component types for scene data; the app calls it once, after the
// engine's and the framework's registration functions.

namespace engine {
class ComponentRegistry;
}

namespace Game {

void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace Game
