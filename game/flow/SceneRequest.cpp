/*
 * Both routines suspend on a condition read from the scene manager and make their request after it
 * reports no change.
 */
#include "game/flow/SceneRequest.h"

#include "framework/SceneManager.h"

namespace Game {

using TavikLib::SceneManager;

// The key is taken by value because the routine has to keep it across the wait.
engine::Routine SceneRequest::ChangeWhenFree(std::string sceneKeyName) {
    engine::While busy([] { return SceneManager::IsDoingSceneChange(); });
    co_await busy;
    SceneManager::ChangeScene(sceneKeyName);
}

engine::Routine SceneRequest::ReloadWhenFree() {
    engine::While busy([] { return SceneManager::IsDoingSceneChange(); });
    co_await busy;
    SceneManager::ReloadScene();
}

}  // namespace Game
