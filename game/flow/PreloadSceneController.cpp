#include "game/flow/PreloadSceneController.h"

#include "game/flow/SceneUtility.h"

namespace Game {

void PreloadSceneController::OnInitialize() {
    SetChangeEffectorIn(SceneUtility::FadeInEffectorCoroutine(0.0f));
    SetChangeEffectorOut(SceneUtility::FadeOutEffectorCoroutine(-1.0f));
}

void PreloadSceneController::OnBuild() {
    EndBuild();
}

}  // namespace Game
