#include "game/GameSetup.h"

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/assets/Assets.h"
#include "engine/assets/DataFolders.h"
#include "engine/assets/SceneAssets.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioComponents.h"
#include "engine/camera/CameraComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "framework/FrameworkComponents.h"
#include "game/GameComponents.h"
#include "game/flow/GameWorld.h"
#include "game/services/ServiceRegistry.h"

#include <filesystem>
#include <string>
#include <system_error>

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

void StartGame(engine::World& world, const engine::ComponentRegistry& registry, const GameSetupOptions& options) {
    engine::Assets::SetRoot(options.assetsRoot);
    if (options.dataDir) engine::DataFolders::SetWritableOverride(*options.dataDir);
    engine::RegisterAudioAssetTypes();
    engine::RegisterAnimatorControllerAssetType();
    engine::InstallSceneAssets(world, registry);
    ServiceRegistry::Set(options.services, options.credentials);
    world.AddStartupHook(&GameWorld::FastSetup);
    GameWorld::SetRandomSeedOverride(options.randomSeed);
    std::string firstScene = options.firstScene;
    // A plain name only: the name comes from the command line and becomes part of a path.
    const bool plainName =
        !firstScene.empty() && firstScene.front() != '.' && firstScene.find_first_of("/\\") == std::string::npos;
    std::error_code ec;
    if (!plainName || !std::filesystem::is_regular_file(options.assetsRoot / "Scenes" / (firstScene + ".scene"), ec)) {
        engine::Log::Error("[GameSetup] No scene '{0}' in {1}; starting from {2}", firstScene,
                           (options.assetsRoot / "Scenes").string(), GameWorld::GameWorldSceneName());
        firstScene = GameWorld::GameWorldSceneName();
    }
    engine::Scenes::LoadAdditive(firstScene);
}

}  // namespace Game
