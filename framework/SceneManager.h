#pragma once
// SceneManager: the switchboard for layered scenes. It keeps the scene configurations, a
// registry of the scene controllers that exist, and performs a change from the active
// configuration to another (or a reload of the active one) as one routine over many frames:
//
//   out-effects of the old controllers -> terminate and unload the layers that go (wait until
//   gone) -> reset the layers that stay -> load the layers that come (wait until loaded) ->
//   parent layer becomes the active scene -> initialise, build (wait), activate every layer's
//   controller -> in-effects (wait) -> done.
//
// A second request while a change runs is refused, nothing is queued. Every step is logged.
// It is a singleton placed in the persistent scene, which no configuration names.
//
// The static operations work on the singleton instance; Initialize, ChangeScene and
// ReloadScene forward to DoInitialize, DoChangeScene and DoReloadScene.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "framework/Callback.h"
#include "framework/SceneConfig.h"
#include "framework/SceneController.h"
#include "framework/SingletonBehaviour.h"

#include <optional>
#include <string>
#include <vector>

namespace TavikLib {

class SceneManager : public SingletonBehaviour<SceneManager> {
public:
    // One registry entry.
    struct ManageInfo {
        engine::Ref<SceneController> controller;
        bool isEnable = true;  // false once a change asked for its scene's unload
    };

    // Called when a change or reload starts / has ended (after the busy flag is cleared, so
    // the end listener may request the next change).
    Callback<> OnBeginChangeSceneListener;
    Callback<> OnEndChangeSceneListener;

    // --- static operations (on the instance; an error line and false without one) ---

    // A new empty registry; the list becomes the configuration list (moved in, not copied).
    static bool Initialize(std::vector<SceneConfig> sceneConfigList);
    static bool IsInitialized();
    static bool IsDoingSceneChange();
    static bool ChangeScene(const std::string& sceneKeyName);
    static bool ReloadScene();
    // The first configuration with that key, or null. Valid until the next Initialize.
    static const SceneConfig* SearchSceneConfig(const std::string& sceneKeyName);

    // Engine scene operations; these need no instance.
    static engine::Scene GetSceneByName(const std::string& sceneName);
    // Starts loading the scene beside the loaded ones; returns at once.
    static void AddScene(const std::string& sceneName);
    // Starts unloading the scene; returns at once.
    static void UnloadScene(const std::string& sceneName);
    // The scene is loaded, or still on its way in or out.
    static bool IsExistScene(const std::string& sceneName);

    // --- instance operations ---

    bool DoInitialize(std::vector<SceneConfig> sceneConfigList);
    bool DoChangeScene(const std::string& sceneKeyName);
    bool DoReloadScene();

    // Appends an entry, unless a live controller is already registered for its scene (info
    // line, refused). Refused with an error line before Initialize.
    void RegistSceneController(SceneController* controller);
    SceneController* SearchSceneController(const std::string& sceneName);
    // The controller of the active configuration's parent layer; null without one.
    SceneController* SearchActiveParentSceneController();
    // The live controllers of enabled entries, in registration order; nullopt before the
    // first change.
    std::optional<std::vector<engine::Ref<SceneController>>> GetActiveSceneControllers() const;

    // The active configuration (of the last finished or running change), or null.
    const SceneConfig* ActiveSceneConfig() const { return activeSceneConfig ? &*activeSceneConfig : nullptr; }

protected:
    // Drops the entries that a change disabled (and any whose controller is gone).
    void Update() override;
    void OnDestroy() override;

private:
    // The first entry with a live controller in that scene, disabled entries included.
    ManageInfo* SearchSceneManageInfo(const std::string& sceneName);

    static std::vector<std::string> DiffAddTargetScene(const SceneConfig* oldConfig, const SceneConfig& newConfig);
    static std::vector<std::string> DiffDelTargetScene(const SceneConfig* oldConfig, const SceneConfig& newConfig);

    void StartChangeRoutine(SceneConfig config, std::vector<std::string> addList, std::vector<std::string> delList);
    engine::Routine ChangeSceneCoroutine(SceneConfig config, std::vector<std::string> addList,
                                         std::vector<std::string> delList);
    void OnChangeComplete();

    std::vector<SceneConfig> sceneConfigList;
    std::vector<ManageInfo> sceneManageInfoList;
    std::optional<SceneConfig> activeSceneConfig;
    bool isDoingSceneChange = false;
    bool isInitialized = false;
    engine::RoutineHandle changeRoutine;  // stopped when the manager goes: it refers to this object
    uint64_t changeGeneration = 0;
};

}  // namespace TavikLib
