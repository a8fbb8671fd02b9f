#pragma once
// A whole game session on the headless platform, for soak runs and benchmarks (no test
// framework): the real scene files and maps, the local service stand-ins, a writable data folder
// of its own, save-data tasks run inline, 1/60 s frames. PlayStage() plays one stage from its Free
// to the next stage's Free with a finger held still.
//
//   test::GameSession game(folder, settings);
//   game.BootToFirstStage();
//   while (...) game.PlayStage();

#include "engine/assets/DataFolders.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/SceneManager.h"
#include "game/GameSetup.h"
#include "game/data/GameDataUtility.h"
#include "game/flow/MainGameSceneController.h"
#include "game/services/ServiceRegistry.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdk/local/LocalServices.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#ifndef SKILLET_SOURCE_DIR
#error "GameSession needs SKILLET_SOURCE_DIR, the repository folder"
#endif

namespace test {

class GameSession {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    using State = Game::MainGameSceneController::SceneState;

    // `dataDir` is the writable data folder; a consented user with tracking on is written there
    // unless a save file exists.
    GameSession(const std::filesystem::path& dataDir, const platform::ServiceSettings& settings)
        : headless(platform::HeadlessSettings{.workerThreads = 0}) {
        const std::filesystem::path save = dataDir / "Save" / "user_data.json";
        if (!std::filesystem::exists(save)) {
            std::filesystem::create_directories(save.parent_path());
            std::ofstream(save) << R"({"consentPrivacyPolicyVersion":1,"isTrackingEnable":true,)"
                                << R"("isDoNotSellMyInformation":false})";
        }
        Game::RegisterAllComponents(registry);
        // Nothing is drawn: a soak or a benchmark measures the game, not the draw lists.
        engine::Platform ports = headless.Ports();
        ports.render = nullptr;
        world = std::make_unique<engine::World>(ports);
        const std::filesystem::path assets = std::filesystem::path(SKILLET_SOURCE_DIR) / "assets";
        services = std::make_unique<platform::LocalServices>(*world,
                                                             platform::LocalServicesOptions{settings, dataDir, assets});
        Game::GameSetupOptions options;
        options.assetsRoot = assets;
        options.dataDir = dataDir;
        options.services = services->Ports();
        options.credentials.maxSdkKey = Game::Secret("session-sdk-key");
        options.credentials.adjustAppToken = Game::Secret("session-app-token");
        Game::StartGame(*world, registry, options);
    }
    ~GameSession() {
        Game::GameDataUtility::Release();
        Game::ServiceRegistry::Clear();
        services.reset();
        world.reset();
        engine::DataFolders::SetWritableOverride({});
        engine::Time::SetTimeScale(1.0f);
        engine::Application::ResetForTests();
    }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    void Tick() { world->Tick(kFrame); }
    bool TickUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Tick();
        }
        return done();
    }

    static Game::MainGameSceneController* MainGame() {
        return engine::Scenes::FindActiveBehaviour<Game::MainGameSceneController>();
    }
    static bool InFree() {
        Game::MainGameSceneController* m = MainGame();
        return m && m->State() == State::Free;
    }

    // Boots, consents if asked, and ticks to the first stage's Free; false after 30 s of frames.
    bool BootToFirstStage() {
        if (!TickUntil(InFree, 60 * 30)) return false;
        TavikLib::SceneManager::Instance()->OnBeginChangeSceneListener += [this] { ++changes; };
        return true;
    }

    // One stage from Free to the goal (finger held still), its reload and the next stage's Free.
    // `onGoalToFree` runs in each frame from the one that left Free to the one that reaches the
    // next Free, after the frame. False when a step takes longer than its limit.
    bool PlayStage(const std::function<void()>& onGoalToFree = {}) {
        const int before = changes;
        headless.input.Press(0, {360.0f, 300.0f});
        const bool goal = TickUntil([] { return !InFree(); }, 60 * 90);
        headless.input.ReleaseAll();
        if (!goal) return false;
        for (int i = 0; i < 60 * 30; ++i) {
            if (changes > before && InFree()) return true;
            Tick();
            if (onGoalToFree) onGoalToFree();
        }
        return false;
    }

    platform::HeadlessPlatform headless;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<platform::LocalServices> services;
    int changes = 0;  // scene changes since the first stage's Free
};

}  // namespace test
