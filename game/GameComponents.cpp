/*
 * Binds the type names and field keys found in scene data to the game's component classes.
 * Settings with data fields are bound here directly, while each area of the game adds its own
 * types through a function called from the one entry point.
 */
#include "game/GameComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/data/SerializeGameDef.h"
#include "game/flow/GameWorld.h"
#include "game/flow/MainGameSceneController.h"
#include "game/flow/PrefabShowSceneController.h"
#include "game/flow/PreloadSceneController.h"
#include "game/flow/ResultPanel.h"
#include "game/play/PlayComponents.h"
#include "game/run/RunComponents.h"
#include "game/services/ServiceComponents.h"
#include "game/ui/UiGameComponents.h"

namespace Game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // The strings are the keys of the scene data. A member can be renamed freely, but a changed
    // string no longer matches existing scenes.
    registry.Add<SerializeGameDef>("SerializeGameDef")
        .Field("_TargetFrameRate", &SerializeGameDef::m_targetFrameRate)
        .Field("_FirstSceneName", &SerializeGameDef::m_firstSceneName)
        .Field("_ScreenFadeTime", &SerializeGameDef::m_screenFadeTime)
        .Field("_DefaultBgmVolume", &SerializeGameDef::m_defaultBgmVolume)
        .Field("_DefaultSeVolume", &SerializeGameDef::m_defaultSeVolume)
        .Field("_PrivacyPolicyVersion", &SerializeGameDef::m_privacyPolicyVersion)
        .Field("_StageProgression", &SerializeGameDef::m_stageProgression)
        .Field("_ProgressionLoopRow", &SerializeGameDef::m_progressionLoopRow);
    // Added without fields, so scene data can place this component but has no values of its own to
    // fill.
    registry.Add<GameWorld>("GameWorld");
    RegisterPreloadComponents(registry);
    RegisterMainGameComponents(registry);
    RegisterResultPanel(registry);
    registry.Add<PrefabShowSceneController>("PrefabShowSceneController");
    RegisterServiceComponents(registry);
    RunGame::RegisterRunComponents(registry);
    RegisterPlayComponents(registry);
    RegisterUiGameComponents(registry);
}

}  // namespace Game
