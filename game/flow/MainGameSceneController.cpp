#include "game/flow/MainGameSceneController.h"

#include "game/flow/SceneUtility.h"

namespace Game {

void MainGameSceneController::OnInitialize() {
    SetChangeEffectorIn(SceneUtility::FadeInEffectorCoroutine(-1.0f));
    SetChangeEffectorOut(SceneUtility::FadeOutEffectorCoroutine(-1.0f));
}

void MainGameSceneController::OnBuild() {
    EndBuild();
}

}  // namespace Game
