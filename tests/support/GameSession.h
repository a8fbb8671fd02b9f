#pragma once
// A whole game session on the headless platform (see WholeGame.h), for soak runs and benchmarks
// (no test framework): a writable data folder of its own, save-data tasks run inline, 1/60 s
// frames, nothing drawn. PlayStage() plays one stage from its Free to the next stage's Free with a
// finger held still.
//
//   test::GameSession game(folder, settings);
//   game.BootToFirstStage();
//   while (...) game.PlayStage();

#include "WholeGame.h"
#include "engine/assets/DataFolders.h"
#include "engine/core/World.h"
#include "framework/SceneManager.h"
#include "game/flow/MainGameSceneController.h"
#include "platform/headless/HeadlessPlatform.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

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
        // Nothing is drawn: a soak or a benchmark measures the game, not the draw lists.
        engine::Platform ports = headless.Ports();
        ports.render = nullptr;
        world = std::make_unique<engine::World>(ports);
        game = std::make_unique<WholeGame>(*world, dataDir, settings);
        services = game->services.get();
    }
    ~GameSession() {
        game.reset();
        world.reset();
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

    static Game::MainGameSceneController* MainGame() { return WholeGame::MainGame(); }
    static bool InFree() { return WholeGame::InFree(); }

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
    std::unique_ptr<engine::World> world;
    std::unique_ptr<WholeGame> game;
    platform::LocalServices* services = nullptr;
    int changes = 0;  // scene changes since the first stage's Free
};

}  // namespace test
