#include "game/GameComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/flow/GameWorld.h"
#include "game/flow/MainGameSceneController.h"
#include "game/flow/PrefabShowSceneController.h"
#include "game/flow/PreloadSceneController.h"
#include "game/flow/SerializeGameDef.h"

namespace Game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Add<SerializeGameDef>("SerializeGameDef")
        .Field("_TargetFrameRate", &SerializeGameDef::_TargetFrameRate)
        .Field("_FirstSceneName", &SerializeGameDef::_FirstSceneName)
        .Field("_ScreenFadeTime", &SerializeGameDef::_ScreenFadeTime)
        .Field("_DefaultBgmVolume", &SerializeGameDef::_DefaultBgmVolume)
        .Field("_DefaultSeVolume", &SerializeGameDef::_DefaultSeVolume)
        .Field("_PrivacyPolicyVersion", &SerializeGameDef::_PrivacyPolicyVersion);
    registry.Add<GameWorld>("GameWorld");
    registry.Add<PreloadSceneController>("PreloadSceneController");
    registry.Add<MainGameSceneController>("MainGameSceneController");
    registry.Add<PrefabShowSceneController>("PrefabShowSceneController");
}

}  // namespace Game
