#pragma once
// SceneController: the one controller behaviour of each layer scene. It registers with the
// SceneManager when created and is then driven through its lifecycle by scene changes:
//
//   OnAwake       created (as its scene loads), after registering
//   OnInitialize  once, after every layer of the new configuration is loaded; set effectors here
//   OnBuild       start building; call EndBuild() when done (same call or frames later)
//   OnActive      every layer is built; the in-effects play next
//   OnReset       the layer stays loaded across a change
//   OnTerminate   the layer is about to be unloaded
//   OnUpdate      every frame while enabled, whatever the lifecycle state
//
// Flags (initialized, buildComplete, building): created (F,F,F) -> Initialize (T,F,F) ->
// Build (T,F,T) -> EndBuild (T,F,F) -> Active (T,T,F).

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "framework/SceneChangeEffector.h"

#include <memory>
#include <string>

namespace TavikLib {

class SceneController : public engine::Behaviour {
public:
    SceneController() = default;

    void Initialize();
    // Nothing when build-complete or IsBuilding(); else marks building and calls OnBuild().
    void Build();
    void EndBuild() { isBuilding = false; }
    void Active();
    void Terminate() { OnTerminate(); }
    void Reset() { OnReset(); }

    bool IsInitialized() const { return isInitialized; }
    bool IsBuildComplete() const { return isBuildComplete; }
    virtual bool IsBuilding() const { return isBuilding; }

    // Effectors: none by default. Set* replaces the effector with a new one for `func`.
    const std::shared_ptr<SceneChangeEffector>& ChangeEffectorIn() const { return m_changeEffectorIn; }
    const std::shared_ptr<SceneChangeEffector>& ChangeEffectorOut() const { return m_changeEffectorOut; }
    void SetChangeEffectorIn(std::shared_ptr<SceneChangeEffector> effector) {
        m_changeEffectorIn = std::move(effector);
    }
    void SetChangeEffectorOut(std::shared_ptr<SceneChangeEffector> effector) {
        m_changeEffectorOut = std::move(effector);
    }
    void SetChangeEffectorIn(engine::Routine func);
    void SetChangeEffectorOut(engine::Routine func);
    void BeginChangeEffectorIn();
    void BeginChangeEffectorOut();
    // True when there is no such effector or it is complete.
    bool IsEndChangeEffectorIn() const;
    bool IsEndChangeEffectorOut() const;

    // The name of the scene that holds this controller's object.
    std::string GetSceneName() const;

protected:
    virtual void OnAwake() {}
    virtual void OnInitialize() {}
    virtual void OnBuild() {}
    virtual void OnActive() {}
    virtual void OnUpdate() {}
    virtual void OnTerminate() {}
    virtual void OnReset() {}

    // Registers with the SceneManager (when one is loaded), then OnAwake().
    void Awake() final;
    void Update() final { OnUpdate(); }

private:
    std::shared_ptr<SceneChangeEffector> m_changeEffectorIn;
    std::shared_ptr<SceneChangeEffector> m_changeEffectorOut;
    bool isInitialized = false;
    bool isBuildComplete = false;
    bool isBuilding = false;
};

}  // namespace TavikLib
