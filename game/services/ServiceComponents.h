#pragma once
// Registration of the service controllers' component types and methods for scene data.

namespace engine {
class ComponentRegistry;
}

namespace Game {

void RegisterServiceComponents(engine::ComponentRegistry& registry);

}  // namespace Game
