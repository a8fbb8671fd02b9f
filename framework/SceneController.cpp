/*
 * Registers a layer's controller with the scene manager and keeps the flags and effectors that the
 * manager polls while it initialises, builds and activates the layer.
 */
#include "framework/SceneController.h"

#include "engine/core/GameObject.h"
#include "framework/SceneManager.h"

namespace TavikLib {

void SceneController::Awake() {
    if (SceneManager* manager = SceneManager::Instance()) manager->RegistSceneController(this);
    OnAwake();
}

void SceneController::Initialize() {
    OnInitialize();
    isInitialized = true;
    isBuildComplete = false;
    isBuilding = false;
}

void SceneController::Build() {
    if (isBuildComplete || IsBuilding()) return;
    // Set before OnBuild, so that an EndBuild() called inside the hook is not overwritten
    // afterwards.
    isBuilding = true;
    OnBuild();
}

void SceneController::Active() {
    // From here on Build() returns early, until Initialize() clears the flag.
    isBuildComplete = true;
    OnActive();
}

void SceneController::SetChangeEffectorIn(engine::Routine func) {
    auto effector = std::make_shared<SceneChangeEffector>();
    effector->Initialize(std::move(func));
    m_changeEffectorIn = std::move(effector);
}

void SceneController::SetChangeEffectorOut(engine::Routine func) {
    auto effector = std::make_shared<SceneChangeEffector>();
    effector->Initialize(std::move(func));
    m_changeEffectorOut = std::move(effector);
}

void SceneController::BeginChangeEffectorIn() {
    if (m_changeEffectorIn) m_changeEffectorIn->Begin();
}

void SceneController::BeginChangeEffectorOut() {
    if (m_changeEffectorOut) m_changeEffectorOut->Begin();
}

bool SceneController::IsEndChangeEffectorIn() const {
    // A missing effector counts as ended, but one that has not begun does not, so
    // BeginChangeEffectorIn() must run before this is polled.
    return !m_changeEffectorIn || m_changeEffectorIn->IsComplate();
}

bool SceneController::IsEndChangeEffectorOut() const {
    return !m_changeEffectorOut || m_changeEffectorOut->IsComplate();
}

std::string SceneController::GetSceneName() const {
    return gameObject().scene().Name();
}

}  // namespace TavikLib
