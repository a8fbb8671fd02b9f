/*
 * Boots the game in one routine that runs its steps in turn. FastSetup comes first and notes the
 * scenes already present when it has to add the persistent one; that list later tells
 * SetupCoroutine whether to switch the active scene and what to unload. Awake starts the routine,
 * which sets up the system and the scene manager, loads the data, waits for the sound and hands
 * over with a scene change.
 */
#include "game/flow/GameWorld.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "framework/SceneManager.h"
#include "framework/SoundManager.h"
#include "game/GameStart.h"
#include "game/data/GameDataUtility.h"
#include "game/data/ProgressFile.h"
#include "game/data/SerializeGameDef.h"
#include "game/data/SettingsFile.h"

#include <chrono>
#include <utility>

namespace Game {

using TavikLib::SceneManager;
using TavikLib::SoundManager;

const std::string& GameWorld::GameWorldSceneName() {
    static const std::string name = "GameWorld";
    return name;
}

GameWorld::GameWorld() {
    SceneConfig.emplace_back("Preload");
    SceneConfig.emplace_back("MainGame");
    SceneConfig.emplace_back("PrefabShow");
}

namespace {

// The scenes loaded beside an added "GameWorld" at start-up, outside the scene manager.
struct StartSceneList final : engine::WorldService {
    std::vector<std::string> names;
};

}  // namespace

std::vector<std::string>& GameWorld::StartScenes() {
    // Needs a current world, as the pointer is used without a test.
    return engine::World::Current()->GetService<StartSceneList>().names;
}

void GameWorld::FastSetup() {
    engine::Log::Info("[GameWorld] FastSetup");
    std::vector<std::string>& startScenes = StartScenes();
    // An empty list stands for a normal start; SetupCoroutine tests for that before it switches
    // the active scene.
    startScenes.clear();
    if (!SceneManager::IsExistScene(GameWorldSceneName())) {
        engine::Log::Info("GameWorld が存在しない為、追加します");
        // Collected before AddScene, so "GameWorld" itself can't land in the list and be unloaded
        // later.
        for (const engine::Scene& scene : engine::Scenes::All()) startScenes.push_back(scene.Name());
        SceneManager::AddScene(GameWorldSceneName());
    }
}

void GameWorld::Awake() {
    StartRoutine(SetupCoroutine());
}

engine::Routine GameWorld::SetupCoroutine() {
    engine::Log::Info("[GameWorld] Setup begin");
    const std::string firstScene = SerializeGameDef::FirstSceneName();
    engine::Log::Info("[GameWorld] {0} シーンで初回起動します", firstScene);
    GameDataUtility::GetTempGameData().firstSceneName = firstScene;

    engine::Routine waitScene = WaitInitializeGameWorld();
    co_await waitScene;
    // As in a normal start, what the boot creates belongs to the persistent scene.
    if (!StartScenes().empty()) engine::Scenes::SetActive(SceneManager::GetSceneByName(GameWorldSceneName()));

    InitializeSystem();
    SceneManager::Initialize(SceneConfig);

    engine::Routine stageData = GameDataUtility::CreateGDSInstance();
    co_await stageData;
    engine::Routine userData = GameDataUtility::CreateGDDInstance();
    co_await userData;

    // Both loads come before the scene change, so the scenes that follow read the stored values
    // and not the defaults.
    SettingsFile::Load();  // the player's sound and vibration switches, beside the user data
    ProgressFile::Load();  // stages finished and best scores, beside them
    engine::Routine sound = PreloadSound();
    co_await sound;

    engine::Routine unloadStart = UnloadStartScenes();
    co_await unloadStart;
    SceneManager::ChangeScene("Preload");
    engine::Log::Info("[GameWorld] Setup end");
}

engine::Routine GameWorld::WaitInitializeGameWorld() {
    engine::Until loaded([] { return SceneManager::GetSceneByName(GameWorldSceneName()).IsLoaded(); });
    co_await loaded;
}

engine::Routine GameWorld::PreloadSound() {
    // Without a sound manager there is nothing to wait for, and the boot goes on.
    engine::While loading([] {
        SoundManager* sound = SoundManager::Instance();
        return sound && sound->IsLoading();
    });
    co_await loading;
}

// The scene manager knows nothing of the start scene: its controller woke before the manager
// did. The change loads the scenes it needs anew.
engine::Routine GameWorld::UnloadStartScenes() {
    // Takes the names and leaves the world's list empty; the local copy lives on across the waits
    // below.
    const std::vector<std::string> names = std::exchange(StartScenes(), {});
    // The unloads are all asked for first and waited on afterwards, instead of one after another.
    for (const std::string& name : names)
        if (SceneManager::IsExistScene(name)) SceneManager::UnloadScene(name);
    for (const std::string& name : names) {
        engine::While present([name] { return SceneManager::IsExistScene(name); });
        co_await present;
    }
}

void GameWorld::InitializeSystem() {
    engine::Application::SetTargetFrameRate(SerializeGameDef::TargetFrameRate());

    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Without a given seed the clock's milliseconds make one from 0 to 999: 1700000000123 ms gives
    // 123. The log line below names the seed, and the same number given as randomSeed sets the
    // same start state.
    const int seed = GameStart::Current().randomSeed.value_or(
        int(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000));
    engine::Random::InitState(uint32_t(seed));
    engine::Log::Info("[GameWorld] Initialize Random Seed : {0}", seed);

    SoundManager::SetVolumeBGM(SerializeGameDef::DefaultBgmVolume());
    SoundManager::SetVolumeSE(SerializeGameDef::DefaultSeVolume());
}

}  // namespace Game
