#include "game/flow/PrefabShowSceneController.h"

#include "game/flow/SceneUtility.h"

namespace Game {

void PrefabShowSceneController::OnInitialize() {
    SetChangeEffectorIn(SceneUtility::FadeInEffectorCoroutine(0.0f));
    SetChangeEffectorOut(SceneUtility::FadeOutEffectorCoroutine(-1.0f));
}

void PrefabShowSceneController::OnBuild() {
    EndBuild();
}

}  // namespace Game
