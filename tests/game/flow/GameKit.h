#pragma once
// A whole game on the headless platform (see support/WholeGame.h) with a fresh writable data
// folder per test, ticked at 1/60 s with the save-data tasks run inline, so every scenario repeats
// exactly.

#include "engine/assets/DataFolders.h"
#include "engine/core/Scenes.h"
#include "framework/SceneManager.h"
#include "game/flow/MainGameSceneController.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"
#include "support/WholeGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace game_test {

namespace fs = std::filesystem;

class GameRun {
public:
    // `dataDir` keeps its content between runs of one test (a later start of the same device).
    // `workers` 0 runs the save-data tasks inline; a test that holds a save needs a worker.
    // `change` may change the start record (see WholeGame).
    GameRun(const fs::path& dataDir, platform::ServiceSettings settings = {}, int workers = 0,
            const std::function<void(Game::GameStart&)>& change = {})
        : tw(platform::HeadlessSettings{.workerThreads = workers}),
          game(tw.world, dataDir / "data", settings, 1, change) {}

    // One frame after the save-data work of the last one has landed, as a headless run does.
    void Frame() {
        tw.headless.tasks.WaitIdle(std::chrono::seconds(10));
        tw.world.Tick(test::kFrame);
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    void Seconds(double s) { Tick(int(s * 60.0 + 0.5)); }
    bool TickUntil(const std::function<bool()>& done, int maxFrames = 60 * 60) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Ticks until the log holds `line`; false after `maxFrames`.
    bool TickUntilLine(const std::string& line, int maxFrames = 60 * 60) {
        return TickUntil([&] { return tw.log.Contains(line); }, maxFrames);
    }
    // The live main game controller, or null.
    static Game::MainGameSceneController* MainGame() { return test::WholeGame::MainGame(); }
    // Ticks until a main game controller plays its stage (Free).
    bool TickUntilFree(int maxFrames = 60 * 60) { return TickUntil(test::WholeGame::InFree, maxFrames); }
    // Puts a finger down and holds it still until the stage's goal has been seen (the scene has
    // left Free); false when that takes longer than `maxFrames`.
    bool PlayToGoal(int maxFrames = 60 * 90) {
        tw.input.Press(0, {360.0f, 300.0f});
        const bool reached = TickUntil(
            [] {
                Game::MainGameSceneController* m = MainGame();
                return !m || m->State() != Game::MainGameSceneController::SceneState::Free;
            },
            maxFrames);
        tw.input.ReleaseAll();
        return reached;
    }
    // Counts scene changes and reloads from now on.
    void CountChanges() {
        TavikLib::SceneManager::Instance()->OnBeginChangeSceneListener += [this] { ++changes; };
    }
    int changes = 0;

    // The active configuration's key, "" before the first change.
    static std::string ActiveConfig() {
        TavikLib::SceneManager* m = TavikLib::SceneManager::Instance();
        const TavikLib::SceneConfig* c = m ? m->ActiveSceneConfig() : nullptr;
        return c ? c->sceneKeyName : std::string();
    }
    static bool IsChanging() { return TavikLib::SceneManager::IsDoingSceneChange(); }

    test::TestWorld tw;
    test::WholeGame game;
    std::unique_ptr<platform::LocalServices>& services = game.services;
};

// A copy of the game's asset folder at `to`, for a test that changes some of its files.
inline fs::path CopyOfAssets(const fs::path& to) {
    fs::copy(fs::path(SKILLET_SOURCE_DIR) / "assets", to, fs::copy_options::recursive);
    return to;
}

// A fresh temporary folder per test, removed at the end; the user data file helpers.
class GameTest : public ::testing::Test {
protected:
    void TearDown() override { run.reset(); }
    GameRun& Start(platform::ServiceSettings settings = {}, int workers = 0,
                   const std::function<void(Game::GameStart&)>& change = {}) {
        run.reset();
        run = std::make_unique<GameRun>(dir, settings, workers, change);
        return *run;
    }
    fs::path SaveFile() const { return dir / "data" / "Save" / "user_data.json"; }
    void WriteUserData(int version, bool tracking, bool doNotSell) {
        fs::create_directories(SaveFile().parent_path());
        std::ofstream(SaveFile()) << "{\"consentPrivacyPolicyVersion\":" << version
                                  << ",\"isTrackingEnable\":" << (tracking ? "true" : "false")
                                  << ",\"isDoNotSellMyInformation\":" << (doNotSell ? "true" : "false") << "}";
    }
    std::string ReadSaveFile() const {
        std::ifstream in(SaveFile());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    const test::TempFolder tmp{"game"};
    const fs::path dir = tmp.path();
    std::unique_ptr<GameRun> run;
};

}  // namespace game_test
