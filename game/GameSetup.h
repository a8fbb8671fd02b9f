#pragma once
// Wiring of a world for the game: every component type for scene data, the asset catalogue, the
// data folders, the asset types, scene files and the boot's start-up hook. The app calls it;
// tests call it with their own folders.

#include "engine/core/Application.h"
#include "game/GameStart.h"

#include <filesystem>

namespace engine {
class ComponentRegistry;
class World;
}  // namespace engine

namespace Game {

// The game's name, its writable data folder's name and the variable that names it outright;
// the app hands it to engine::Application::SetIdentity at start.
inline engine::AppIdentity Identity() {
    return {.productName = "Skillet Run", .dataFolderName = "skillet-run", .dataFolderEnv = "SKILLET_DATA_DIR"};
}

// The engine's, the framework's and the game's component types.
void RegisterAllComponents(engine::ComponentRegistry& registry);

// The asset catalogue at `assetsRoot`, the game's asset types and scene data through it, without
// asking for a scene (StartGame does this first; tools that read the assets use it alone).
void InstallGameAssets(engine::World& world, const engine::ComponentRegistry& registry,
                       const std::filesystem::path& assetsRoot);

// Hands `start` to `world` (GameStart::Current() reads it from then on), prepares the world and
// asks for the first scene; the boot runs as the world ticks. The registry must outlive the world. False, after one
// error line, when the asset folder holds no "Scenes/GameWorld.scene"; a "GameWorld" scene without its boot object ends
// the run with one line and exit code 1 (engine::Application::Quit) once it has loaded.
bool StartGame(engine::World& world, const engine::ComponentRegistry& registry, const GameStart& start);

}  // namespace Game
