/*
 * Sets both fade routines in OnInitialize() and calls EndBuild() straight from OnBuild(), so the
 * scene change waits for no routine of this controller.
 */
#include "game/flow/PrefabShowSceneController.h"

#include "engine/core/Log.h"
#include "game/flow/SceneUtility.h"

namespace Game {

void PrefabShowSceneController::OnInitialize() {
    engine::Log::Info("[PrefabShowController] OnInitialize");
    SetChangeEffectorIn(SceneUtility::FadeInEffectorCoroutine(0.0f));
    SetChangeEffectorOut(SceneUtility::FadeOutEffectorCoroutine(-1.0f));
}

void PrefabShowSceneController::OnBuild() {
    engine::Log::Info("[PrefabShowController] OnBuild");
    EndBuild();
}

}  // namespace Game
