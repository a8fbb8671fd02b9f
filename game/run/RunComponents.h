#pragma once
// Scene data of the stage run (called by RegisterGameComponents):
//
//   "RunGameManager"  no fields; finds its StageManager on its object or below it
//   "StageManager"    "_StageBuilder"
//   "StageBuilder"    no fields
//   "Stage"           "_Player" (the map's Player)

namespace engine {
class ComponentRegistry;
}

namespace RunGame {

void RegisterRunComponents(engine::ComponentRegistry& registry);

}  // namespace RunGame
