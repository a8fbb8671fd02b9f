// The boot from the real scene files: GameWorld loads, the definitions apply, the stage table and
// the save data load, the sound manager is waited for and the game changes to "Preload".

#include "engine/assets/DataFolders.h"
#include "engine/core/Application.h"
#include "engine/core/Scenes.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/SceneManager.h"
#include "framework/SoundManager.h"
#include "game/GameSetup.h"
#include "game/data/DataTestSupport.h"
#include "game/data/GDDBuilder.h"
#include "game/data/GameDataUtility.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using TavikLib::SceneManager;

// Boots the game from the source tree's assets with a temporary data folder, ticks a test world
// frame by frame and judges the boot by its log lines, then by the loaded scenes and data. SetUp
// fills the component registry and makes the first world; a test that boots more than once needs a
// fresh world before each start. Save-data workers pass a gate, which a test closes to hold a save
// in the middle of the boot. The log is filtered to the boot's own lines, so the preload scene's
// work does not disturb the comparisons.
class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game::RegisterAllComponents(registry);
        NewWorld();
    }
    void TearDown() override {
        // A test that stopped early may have left the gate closed with a worker behind it. Opening
        // it first lets that worker end before the world goes.
        gate.Open();
        tw.reset();
    }

    // A fresh world in place of the last one.
    void NewWorld() {
        // Assigning alone would build the new world while the old one still exists; the reset
        // makes sure that two never overlap.
        tw.reset();
        tw = std::make_unique<test::TestWorld>();
        // Save-data workers wait at the gate, so the order of the boot does not hang on the disk.
        Game::GDDBuilder::SetWorkerStartHook([this] { gate.Wait(); });
    }

    // The data folder is the same for every start within one test, so a save file written by one
    // boot is found by the next unless the test removes it.
    void Start(const std::string& firstScene) {
        Game::GameStart options;
        options.assetsRoot = fs::path(SKILLET_SOURCE_DIR) / "assets";
        options.dataDir = dataDir;
        options.firstScene = firstScene;
        Game::StartGame(tw->world, registry, options);
    }

    // Ticks, letting the save worker run between frames, until the change to "Preload" is done.
    bool BootToPreload() {
        // The limit is wall time and not a number of frames, since the save worker runs on a real
        // thread whose speed has no tie to the ticks. A log that already holds the "done" line
        // ends the loop without a tick, so a second boot needs a new world or a cleared log.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!tw->log.Contains("[SceneManager] シーン切り替え done")) {
            if (std::chrono::steady_clock::now() > until) return false;
            tw->Tick();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // Lines of the boot and the scene manager; the preload scene's own work is tested apart.
    static bool IsBootLine(const std::string& line) {
        // A line counts only when the prefix is at position 0. "GameWorld " with its space catches
        // the one message without brackets, logged when that scene has to be added.
        for (const char* prefix : {"[GameWorld]", "GameWorld ", "[GDSBuilder]", "[GDDBuilder]", "[SceneManager]",
                                   "[GameSetup]", "Singleton"})
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }
    std::vector<std::string> BootErrors() const {
        std::vector<std::string> out;
        for (const std::string& line : tw->log.Sink().Lines(engine::LogLevel::Error))
            if (IsBootLine(line)) out.push_back(line);
        return out;
    }

    // The boot's own lines, with the seed line's number replaced by "N" once checked.
    std::vector<std::string> BootLines() const {
        // The seed differs from run to run, so the line is checked here and then made constant for
        // list comparisons. Rebuilding it from the parsed number catches what atoi lets through:
        // "042" parses to 42 and is in range, but the rebuilt line ends in "42" and does not
        // match. The checks are EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        std::vector<std::string> out;
        const std::string seedPrefix = "[GameWorld] Initialize Random Seed : ";
        for (const std::string& line : tw->log.Lines()) {
            if (!IsBootLine(line)) continue;
            if (line.rfind(seedPrefix, 0) == 0) {
                const int seed = std::atoi(line.c_str() + seedPrefix.size());
                EXPECT_GE(seed, 0);
                EXPECT_LE(seed, 999);
                EXPECT_EQ(line, seedPrefix + std::to_string(seed));
                out.push_back(seedPrefix + "N");
            } else {
                out.push_back(line);
            }
        }
        return out;
    }

    fs::path SavePath() const { return dataDir / "Save" / "user_data.json"; }

    // Must stay above `dataDir`, which is initialised from its path.
    const test::TempFolder tmp{"boot"};
    const fs::path dataDir = tmp.path();
    // Declared before `tw` and so destroyed after it: the worker hook refers to this gate for as
    // long as a world may run workers.
    gamedata_test::Gate gate;
    engine::ComponentRegistry registry;
    std::unique_ptr<test::TestWorld> tw;
};

// These lines must follow each other without a gap. One test looks for them as an unbroken run,
// others append them to the full expected log.
const std::vector<std::string> kChangeToPreload = {
    "[SceneManager] Preload シーンへ切り替えます",
    "[SceneManager] 新規シーンの追加開始",
    "[SceneManager] Preload シーン追加",
    "[GameWorld] Setup end",
    "[SceneManager] 新規シーンの追加終了",
    "[SceneManager] シーン初期化(OnInitialize)",
    "[SceneManager] 未初期化シーンの初期化開始(OnInitialize)",
    "[SceneManager] 未構築シーンの構築開始(OnBuild)",
    "[SceneManager] シーンのアクティブ化開始",
    "[SceneManager] NextシーンのIN演出開始",
    "[SceneManager] NextシーンのIN演出終了",
    "[SceneManager] シーン切り替え done",
};

// The boot's lines up to the stage table.
const std::vector<std::string> kBootToStageData = {
    "[GameWorld] FastSetup",
    "[GameWorld] Setup begin",
    "[GameWorld] MainGame シーンで初回起動します",
    "[GameWorld] Initialize Random Seed : N",
    "[GDSBuilder] stage_data build start",
    "[GDSBuilder] stage_data build done",
};

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// With no save file the boot saves the defaults, asks for a load while that save still runs, is
// refused, and must wait for the save to end before it changes scene. The closed gate stretches
// that short overlap so each step can be checked.
TEST_F(BootTest, FirstStartWritesDefaultsAndChangesToPreload) {
    // Closed before the start, so even the first worker is caught.
    gate.Close();
    Start("GameWorld");
    // At the change, the data routines have ended and the sound manager is not loading.
    bool checkedAtChange = false;
    tw->Tick();
    // Added after one frame, while the gate still holds the save, so the change cannot have begun
    // unheard.
    SceneManager::Instance()->OnBeginChangeSceneListener += [&] {
        // Set before the checks, because a failing ASSERT below leaves only this listener and not
        // the test. The flag then tells "never called" apart from "called and failed".
        checkedAtChange = true;
        EXPECT_FALSE(TavikLib::SoundManager::Instance()->IsLoading());
        ASSERT_NE(Game::GameDataUtility::GetStageData(), nullptr);
        ASSERT_NE(Game::GameDataUtility::GetUserData(), nullptr);
        EXPECT_FALSE(Game::GameDataUtility::GetUserData()->IsRunning());
        EXPECT_NE(Game::GameDataUtility::GetStageData()->SearchDataInfo(0), nullptr);
    };
    // The save of the defaults is held while the boot asks for the load, which is refused.
    for (int i = 0; i < 20 && !tw->log.Contains("[GDDBuilder] 別の処理が実行中にBuildが実行されました"); ++i)
        tw->Tick();
    // Makes sure that a worker has really reached the gate; without this the ten frames below
    // could pass before the save was even under way and would prove little.
    ASSERT_TRUE(gate.WaitForHeld());
    tw->Tick(10);
    EXPECT_FALSE(tw->log.Contains("[SceneManager] Preload シーンへ切り替えます")) << "the boot waits for the save";
    gate.Open();
    ASSERT_TRUE(BootToPreload()) << ::testing::PrintToString(tw->log.Lines());
    EXPECT_TRUE(checkedAtChange);

    // The full list is compared, so an extra or missing boot line fails too. The refusal can be
    // expected between start and done only because the gate held the save.
    EXPECT_EQ(BootLines(), Concat(Concat(kBootToStageData, {"[GDDBuilder] user_data save start",
                                                            "[GDDBuilder] 別の処理が実行中にBuildが実行されました",
                                                            "[GDDBuilder] user_data save done"}),
                                  kChangeToPreload));
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(Game::GameDataUtility::GetTempGameData().firstSceneName, std::optional<std::string>("MainGame"));
    EXPECT_TRUE(fs::exists(SavePath()));
    // The version in the defaults, which the later-start test tells apart from the 1 in its file.
    EXPECT_EQ(Game::GameDataUtility::GetUserData()->ConsentPrivacyPolicyVersion(), -1);
    EXPECT_TRUE(engine::Scenes::GetByName("Preload").IsLoaded());
    EXPECT_TRUE(engine::Scenes::GetByName("GameWorld").IsLoaded());
}

// The version 1 in the file differs from the -1 of the defaults, so it can only come from reading.
// The full log comparison also shows that a start with a file does not save again.
TEST_F(BootTest, LaterStartReadsTheSaveFile) {
    fs::create_directories(SavePath().parent_path());
    std::ofstream(SavePath())
        << R"({"consentPrivacyPolicyVersion": 1, "isTrackingEnable": false, "isDoNotSellMyInformation": true})";
    Start("GameWorld");
    ASSERT_TRUE(BootToPreload()) << ::testing::PrintToString(tw->log.Lines());
    EXPECT_EQ(BootLines(), Concat(Concat(kBootToStageData,
                                         {"[GDDBuilder] user_data build start", "[GDDBuilder] user_data build done"}),
                                  kChangeToPreload));
    auto* user = Game::GameDataUtility::GetUserData();
    EXPECT_EQ(user->ConsentPrivacyPolicyVersion(), 1);
    EXPECT_FALSE(user->IsTrackingEnable());
    EXPECT_TRUE(user->IsDoNotSellMyInformation());
}

TEST_F(BootTest, TheSaveDataLandsInTheSameFrameWithWorkerThreadsOrTasksRunInline) {
    // Frames count from the first tick after the start; workers end between frames, as in a
    // headless run, and a worker's outcome is handed over in the next frame whatever its speed.
    const struct {
        const char* start;
        bool saveFile;
        std::vector<std::pair<int, std::string>> lines;  // the save data's lines and the change
    } starts[] = {
        {"first",
         false,
         {{2, "[GDDBuilder] user_data save start"},
          {2, "[GDDBuilder] 別の処理が実行中にBuildが実行されました"},
          {3, "[GDDBuilder] user_data save done"},
          {3, "[SceneManager] Preload シーンへ切り替えます"}}},
        {"later",
         true,
         {{2, "[GDDBuilder] user_data build start"},
          {3, "[GDDBuilder] user_data build done"},
          {3, "[SceneManager] Preload シーンへ切り替えます"}}},
    };
    // Both counts must give the same frames: 2 runs tasks on worker threads, 0 runs them inline.
    for (const int workers : {2, 0}) {
        for (const auto& start : starts) {
            SCOPED_TRACE(std::string(start.start) + " start, workers: " + std::to_string(workers));
            // The game data is reached through static functions and could outlive a world, so it
            // is released first. The folder is emptied only once the old world is gone.
            Game::GameDataUtility::Release();
            tw.reset();
            fs::remove_all(dataDir);
            if (start.saveFile) {
                fs::create_directories(SavePath().parent_path());
                std::ofstream(SavePath()) << gamedata_test::kDefaultSaveText;
            }
            // Made here and not by NewWorld, as the worker count varies. The gate has to stay open
            // in this test: an inline task waiting at it would block the very thread that could
            // open it.
            tw = std::make_unique<test::TestWorld>(platform::HeadlessSettings{.workerThreads = workers});
            Start("GameWorld");
            std::vector<std::pair<int, std::string>> seen;
            size_t read = 0;
            for (int frame = 0; frame < 10; ++frame) {
                // Lets the work begun in one frame end before the next. A save started in frame 2
                // is thus finished when frame 3 begins, and frame 3 logs both its "done" line and
                // the scene change.
                ASSERT_TRUE(tw->headless.tasks.WaitIdle(std::chrono::seconds(10)));
                tw->Tick();
                const std::vector<std::string> lines = tw->log.Lines();
                // `read` carries on across frames, so each line is paired with the frame in which
                // it first appeared. Lines logged by the start itself count as frame 0.
                for (; read < lines.size(); ++read)
                    if (lines[read].rfind("[GDDBuilder]", 0) == 0 ||
                        lines[read] == "[SceneManager] Preload シーンへ切り替えます")
                        seen.emplace_back(frame, lines[read]);
            }
            EXPECT_EQ(seen, start.lines);
        }
    }
}

TEST_F(BootTest, StartedFromAnotherSceneBootsAndReplacesItAtTheChangeToPreload) {
    // All three starts share one data folder, so the save-data lines can differ between them. That
    // is why only the first three lines and the run of the change are compared, not the whole log.
    for (const std::string start : {"Preload", "MainGame", "PrefabShow"}) {
        SCOPED_TRACE(start);
        NewWorld();
        Start(start);
        ASSERT_TRUE(BootToPreload()) << ::testing::PrintToString(tw->log.Lines());
        const std::vector<std::string> lines = BootLines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "[GameWorld] FastSetup");
        EXPECT_EQ(lines[1], "GameWorld が存在しない為、追加します");
        EXPECT_EQ(lines[2], "[GameWorld] Setup begin");
        EXPECT_TRUE(std::search(lines.begin(), lines.end(), kChangeToPreload.begin(), kChangeToPreload.end()) !=
                    lines.end());
        EXPECT_TRUE(BootErrors().empty());
        tw->Tick(30);

        std::vector<std::string> loaded;
        for (const engine::Scene& scene : engine::Scenes::All()) loaded.push_back(scene.Name());
        // The scene started from must be gone. For the start from "Preload" this also shows that
        // only one copy is left, since a second would appear in the list twice.
        EXPECT_EQ(loaded, (std::vector<std::string>{"GameWorld", "Preload"}));
        EXPECT_EQ(engine::Scenes::GetActive().Name(), "Preload");
        EXPECT_NE(SceneManager::Instance()->SearchSceneController("Preload"), nullptr);
        // Asked again because the 30 frames since the first check may have logged new errors.
        EXPECT_TRUE(BootErrors().empty()) << ::testing::PrintToString(tw->log.Lines());
    }
}

// A name that is no scene costs one error line and falls back to GameWorld. "../Scenes/Preload" is
// refused although such a path leads back into the scene folder: a name is wanted, not a path.
TEST_F(BootTest, AStartFromGameWorldOrFromANameThatIsNoSceneIsTheNormalStart) {
    const struct {
        std::string scene;
        std::vector<std::string> errors;
    } cases[] = {
        {"GameWorld", {}},
        {"Nowhere",
         {"[GameSetup] No scene 'Nowhere' in " + (fs::path(SKILLET_SOURCE_DIR) / "assets" / "Scenes").string() +
          "; starting from GameWorld"}},
        {"../Scenes/Preload",
         {"[GameSetup] No scene '../Scenes/Preload' in " +
          (fs::path(SKILLET_SOURCE_DIR) / "assets" / "Scenes").string() + "; starting from GameWorld"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        NewWorld();
        Start(c.scene);
        // Read before any tick, so the error has to come from the start call itself.
        EXPECT_EQ(BootErrors(), c.errors);
        // Removes that error line, so from here on all cases are held to the same expectations:
        // the setup lines come with the ticks, and no further error may follow.
        tw->log.Clear();
        ASSERT_TRUE(BootToPreload()) << ::testing::PrintToString(tw->log.Lines());
        const std::vector<std::string> lines = BootLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "[GameWorld] FastSetup");
        EXPECT_EQ(lines[1], "[GameWorld] Setup begin");
        EXPECT_TRUE(BootErrors().empty());
    }
}

}  // namespace
