/*
 * Prepares a world to run the game and starts its boot. StartGame checks that the boot scene's
 * file exists before it changes anything, installs the assets, stores the start values, and then
 * asks for the first scene. A routine started beside that request watches the loading and ends the
 * process when the boot cannot go on. Component registration is separate and has to be done before
 * scenes are read, since the registry is what scene data is resolved against.
 */
#include "game/GameSetup.h"

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/assets/Assets.h"
#include "engine/assets/DataFolders.h"
#include "engine/assets/SceneAssets.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioComponents.h"
#include "engine/camera/CameraComponents.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneReader.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ports/FileSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "framework/FrameworkComponents.h"
#include "game/GameComponents.h"
#include "game/flow/GameWorld.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Game {

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    engine::RegisterAnimComponents(registry);
    engine::RegisterCameraComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterParticleComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterUiComponents(registry);
    TavikLib::RegisterFrameworkComponents(registry);
    RegisterGameComponents(registry);
}

// The root is set first, as the later steps install what reads through it. The registry is passed
// on by reference.
void InstallGameAssets(engine::World& world, const engine::ComponentRegistry& registry,
                       const std::filesystem::path& assetsRoot) {
    engine::Assets::SetRoot(assetsRoot);
    engine::RegisterAudioAssetTypes();
    engine::RegisterAnimatorControllerAssetType();
    engine::InstallSceneAssets(world, registry);
}

namespace {

// The boot object comes with the persistent scene; without it nothing would ever start, so the
// run ends with one line instead of idling. A scene the game changes to (Preload, then the first
// scene) that cannot be loaded would leave the change waiting for ever: the world's line says
// why, and the run ends.
engine::Routine WatchBoot() {
    // Waits for the GameWorld scene by name, even when the run starts from another scene.
    engine::Until loaded([] { return engine::Scenes::GetByName(GameWorld::GameWorldSceneName()).IsLoaded(); });
    co_await loaded;
    if (!engine::Scenes::FindActiveBehaviour<GameWorld>()) {
        engine::Log::Error("[GameSetup] {0} holds no active GameWorld object: the game cannot boot",
                           engine::SceneFileAddress(GameWorld::GameWorldSceneName()));
        engine::Application::Quit(EXIT_FAILURE);
        // Ends the watcher here, so it does not go on to wait for a failed scene after the quit
        // was requested.
        co_return;
    }
    // Stays suspended for as long as no scene fails, which in a normal run means until the end.
    engine::Until failed(&engine::Scenes::AnyFailed);
    co_await failed;
    engine::Application::Quit(EXIT_FAILURE);
}

}  // namespace

bool StartGame(engine::World& world, const engine::ComponentRegistry& registry, const GameStart& options) {
    // Makes this world current for the whole function, because the static calls below, such as
    // Scenes and Routines, are given no world.
    const engine::WorldScope current(world);
    engine::FileSystem* files = world.platform().files;
    if (!files) {
        engine::Log::Error("[GameSetup] the platform has no file system: the game cannot read its scenes");
        return false;
    }
    // Only a regular file counts, so a folder with a scene's name is refused.
    const auto hasScene = [&](const std::string& name) {
        return files->AssetType(options.assetsRoot, engine::SceneFileAddress(name)) == engine::FileType::Regular;
    };
    const std::filesystem::path scenes = options.assetsRoot / "Scenes";
    // Checked before any set-up, so a false return leaves the world without assets, hook or start
    // values.
    if (!hasScene(GameWorld::GameWorldSceneName())) {
        engine::Log::Error("[GameSetup] {0} holds none of the game's scenes: {1} is missing",
                           options.assetsRoot.string(), engine::SceneFileAddress(GameWorld::GameWorldSceneName()));
        return false;
    }
    InstallGameAssets(world, registry, options.assetsRoot);
    if (options.dataDir) engine::DataFolders::SetWritableOverride(*options.dataDir);
    // Stored before the hook and the first scene are set up, so code they run finds these values
    // through GameStart::Current().
    GameStart::Of(world) = options;
    world.AddStartupHook(&GameWorld::FastSetup);
    std::string firstScene = options.firstScene;
    // A plain name only: the name comes from the command line and becomes part of a path.
    const bool plainName =
        !firstScene.empty() && firstScene.front() != '.' && firstScene.find_first_of("/\\") == std::string::npos;
    // The name is tested first, so one such as "../x" or "a/b" never reaches the file system. A
    // bad name is no failure: the run falls back to the GameWorld scene, whose file was checked
    // above.
    if (!plainName || !hasScene(firstScene)) {
        engine::Log::Error("[GameSetup] No scene '{0}' in {1}; starting from {2}", firstScene, scenes.string(),
                           GameWorld::GameWorldSceneName());
        firstScene = GameWorld::GameWorldSceneName();
    }
    engine::Routine watch = WatchBoot();
    engine::Routines::Run(std::move(watch));
    engine::Scenes::LoadAdditive(firstScene);
    return true;
}

}  // namespace Game
