#pragma once
// The game's own set-up on a headless world, shared by the scenario tests, the soak and the
// benchmarks: every component registered, the local service stand-ins on `dataDir`, stand-in
// credentials and the real asset folder. What the game keeps belongs to the world, so the next
// world starts afresh.

#include "engine/core/Application.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "game/GameSetup.h"
#include "game/data/GameDataUtility.h"
#include "game/flow/MainGameSceneController.h"
#include "game/services/ServiceRegistry.h"
#include "platform/sdk/local/LocalServices.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#ifndef SKILLET_SOURCE_DIR
#error "WholeGame needs SKILLET_SOURCE_DIR, the repository folder"
#endif

namespace test {

class WholeGame {
public:
    // Starts the game on `world`, which must outlive this object, with the random seed `seed`;
    // `change` may change the start record last (another asset folder, the progression on).
    WholeGame(engine::World& world, const std::filesystem::path& dataDir, const platform::ServiceSettings& settings,
              int seed = 1, const std::function<void(Game::GameStart&)>& change = {}) {
        const engine::WorldScope current(world);
        Game::RegisterAllComponents(registry);
        Game::GameStart options;
        options.assetsRoot = std::filesystem::path(SKILLET_SOURCE_DIR) / "assets";
        options.dataDir = dataDir;
        options.credentials.maxSdkKey = Game::Secret("test-sdk-key");
        options.credentials.adjustAppToken = Game::Secret("test-app-token");
        options.randomSeed = seed;  // not the clock's: the same run every time
        if (change) change(options);
        services = std::make_unique<platform::LocalServices>(
            world, platform::LocalServicesOptions{settings, dataDir, options.assetsRoot});
        options.services = services->Ports();
        Game::StartGame(world, registry, options);
    }
    WholeGame(const WholeGame&) = delete;
    WholeGame& operator=(const WholeGame&) = delete;

    // The live main game controller, or null.
    static Game::MainGameSceneController* MainGame() {
        return engine::Scenes::FindActiveBehaviour<Game::MainGameSceneController>();
    }
    // Whether a main game controller plays its stage.
    static bool InFree() {
        Game::MainGameSceneController* m = MainGame();
        return m && m->State() == Game::MainGameSceneController::SceneState::Free;
    }

    engine::ComponentRegistry registry;
    std::unique_ptr<platform::LocalServices> services;
};

}  // namespace test
