#pragma once
// Wiring of a world for the game: every component type for scene data, the asset catalogue, the
// data folders, the asset types, scene files and the boot's start-up hook. The app calls it;
// tests call it with their own folders.

#include "engine/core/Application.h"
#include "game/services/Credentials.h"
#include "platform/sdk/ServicePorts.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class ComponentRegistry;
class World;
}  // namespace engine

namespace Game {

struct GameSetupOptions {
    std::filesystem::path assetsRoot = "assets";
    // The writable data folder; unset keeps the default (environment, then XDG).
    std::optional<std::filesystem::path> dataDir;
    // The scene the program starts from; the boot adds "GameWorld" when it is another one.
    std::string firstScene = "GameWorld";
    // The outside services' ports (not owned; they must outlive the run) and their credentials.
    platform::ServicePorts services;
    Credentials credentials;
    // The global random seed; unset keeps the game's own rule (the current millisecond).
    std::optional<int> randomSeed;
    // The stage the run-game manager builds; unset keeps stage 0.
    std::optional<int> stageId;
};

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

// Prepares `world` and asks for the first scene; the boot runs as the world ticks. The registry
// must outlive the world. False, after one error line, when the asset folder holds no
// "Scenes/GameWorld.scene"; a "GameWorld" scene without its boot object ends the run with one
// line and exit code 1 (engine::Application::Quit) once it has loaded.
bool StartGame(engine::World& world, const engine::ComponentRegistry& registry, const GameSetupOptions& options);

}  // namespace Game
