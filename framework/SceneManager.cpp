/*
 * Moves the game from one set of layered scenes to another by comparing layer names, then handing
 * an add list and a delete list to one coroutine that runs over many frames. The static operations
 * fetch the singleton and forward to its instance methods. Scene controllers enter the registry
 * through RegistSceneController, and the coroutine finds them there by scene name. The busy flag
 * is set before the coroutine starts and cleared by its completion callback. Initialize has to run
 * first, because until then there are no configurations to find and controllers are refused.
 */
#include "framework/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "framework/SystemUtility.h"

#include <algorithm>

namespace TavikLib {
namespace {

SceneManager* RequireInstance(const char* operation) {
    SceneManager* manager = SceneManager::Instance();
    if (!manager) engine::Log::Error("[SceneManager] {0}: no SceneManager is loaded", operation);
    return manager;
}

}  // namespace

// --- static operations ---

bool SceneManager::Initialize(std::vector<SceneConfig> sceneConfigList) {
    SceneManager* manager = RequireInstance("Initialize");
    return manager && manager->DoInitialize(std::move(sceneConfigList));
}

bool SceneManager::IsInitialized() {
    SceneManager* manager = Instance();
    return manager && manager->isInitialized;
}

bool SceneManager::IsDoingSceneChange() {
    SceneManager* manager = Instance();
    return manager && manager->isDoingSceneChange;
}

bool SceneManager::ChangeScene(const std::string& sceneKeyName) {
    SceneManager* manager = RequireInstance("ChangeScene");
    return manager && manager->DoChangeScene(sceneKeyName);
}

bool SceneManager::ReloadScene() {
    SceneManager* manager = RequireInstance("ReloadScene");
    return manager && manager->DoReloadScene();
}

const SceneConfig* SceneManager::SearchSceneConfig(const std::string& sceneKeyName) {
    SceneManager* manager = Instance();
    if (!manager) return nullptr;
    for (const SceneConfig& config : manager->sceneConfigList)
        if (config.sceneKeyName == sceneKeyName) return &config;
    return nullptr;
}

engine::Scene SceneManager::GetSceneByName(const std::string& sceneName) {
    return engine::Scenes::GetByName(sceneName);
}

void SceneManager::AddScene(const std::string& sceneName) {
    engine::Scenes::LoadAdditive(sceneName);
}

void SceneManager::UnloadScene(const std::string& sceneName) {
    engine::Scenes::Unload(sceneName);
}

bool SceneManager::IsExistScene(const std::string& sceneName) {
    return GetSceneByName(sceneName).IsValid();
}

// --- instance operations ---

bool SceneManager::DoInitialize(std::vector<SceneConfig> configs) {
    sceneManageInfoList.clear();
    sceneConfigList = std::move(configs);
    isInitialized = true;
    return true;
}

bool SceneManager::DoChangeScene(const std::string& sceneKeyName) {
    if (isDoingSceneChange) {
        engine::Log::Warn("[SceneManager] シーン切り替え中にシーン切り替えが呼ばれました sceneKeyName:{0} ",
                          sceneKeyName);
        return false;
    }
    const SceneConfig* found = SearchSceneConfig(sceneKeyName);
    if (!found) {
        engine::Log::Info("[SceneManager] SceneConfigが取得出来ませんでした sceneKeyName:{0} ", sceneKeyName);
        return false;
    }
    SceneConfig config = *found;  // the routine keeps its own copy across frames
    // Null before the first change. Both differences are taken now, since the coroutine replaces
    // activeSceneConfig part way through.
    const SceneConfig* oldConfig = ActiveSceneConfig();
    std::vector<std::string> addList = DiffAddTargetScene(oldConfig, config);
    std::vector<std::string> delList = DiffDelTargetScene(oldConfig, config);
    engine::Log::Info("[SceneManager] {0} シーンへ切り替えます", sceneKeyName);
    // Set ahead of the begin listener, so a listener that calls ChangeScene or ReloadScene is
    // refused instead of starting a second routine.
    isDoingSceneChange = true;
    SystemUtility::SafeCall(OnBeginChangeSceneListener);
    StartChangeRoutine(std::move(config), std::move(addList), std::move(delList));
    // True means the change was accepted, not that it has finished. Asking for the active
    // configuration again also gets here: both lists are empty, the routine ends at once, and both
    // listeners are still called.
    return true;
}

bool SceneManager::DoReloadScene() {
    if (isDoingSceneChange) return false;
    if (!activeSceneConfig) {
        engine::Log::Warn("[SceneManager] シーンが存在していない状態でリロードされようとしています");
        return false;
    }
    isDoingSceneChange = true;
    SystemUtility::SafeCall(OnBeginChangeSceneListener);
    SceneConfig config = *activeSceneConfig;
    std::vector<std::string> layers = config.sceneLayerNameList;
    // The same list serves as add and delete list, so each layer is unloaded and loaded afresh.
    // Comparing the configuration with itself would give two empty lists and no work.
    StartChangeRoutine(std::move(config), layers, layers);
    return true;
}

void SceneManager::RegistSceneController(SceneController* controller) {
    if (!controller) return;
    const std::string sceneName = controller->GetSceneName();
    if (!isInitialized) {
        engine::Log::Error("[SceneManager] SceneController of scene '{0}' created before Initialize; not registered",
                           sceneName);
        return;
    }
    // Disabled entries count here too. A reloaded scene's new controller is accepted only when the
    // old entry has been purged or its controller has gone, so unloading has to finish before
    // loading starts.
    if (SearchSceneManageInfo(sceneName)) {
        engine::Log::Info("SceneControllerの二重登録を検知しました");
        return;
    }
    sceneManageInfoList.push_back(ManageInfo{engine::Ref<SceneController>(controller), true});
}

SceneController* SceneManager::SearchSceneController(const std::string& sceneName) {
    ManageInfo* info = SearchSceneManageInfo(sceneName);
    return info ? info->controller.Get() : nullptr;
}

SceneController* SceneManager::SearchActiveParentSceneController() {
    if (!activeSceneConfig) return nullptr;
    return SearchSceneController(activeSceneConfig->ParentSceneName());
}

std::optional<std::vector<engine::Ref<SceneController>>> SceneManager::GetActiveSceneControllers() const {
    if (!activeSceneConfig) return std::nullopt;
    std::vector<engine::Ref<SceneController>> out;
    out.reserve(sceneManageInfoList.size());
    for (const ManageInfo& info : sceneManageInfoList)
        if (info.isEnable && info.controller) out.push_back(info.controller);
    return out;
}

// Erasing moves entries, so a ManageInfo pointer must not be kept over a frame. The coroutine
// looks entries up by name again after it has waited.
void SceneManager::Update() {
    if (!isInitialized) return;
    std::erase_if(sceneManageInfoList, [](const ManageInfo& info) { return !info.isEnable || !info.controller; });
}

void SceneManager::OnDestroy() {
    // The change routine and its completion refer to this object.
    changeRoutine.Stop();
    changeRoutine = {};
}

SceneManager::ManageInfo* SceneManager::SearchSceneManageInfo(const std::string& sceneName) {
    for (ManageInfo& info : sceneManageInfoList) {
        const SceneController* controller = info.controller.Get();
        if (controller && controller->GetSceneName() == sceneName) return &info;
    }
    return nullptr;
}

// Keeps the order of the new list. With old layers {Base, Menu} and new layers {Base, Game} the
// result is {Game}; without an old configuration it is the whole new list.
std::vector<std::string> SceneManager::DiffAddTargetScene(const SceneConfig* oldConfig, const SceneConfig& newConfig) {
    if (!oldConfig) return newConfig.sceneLayerNameList;
    std::vector<std::string> out;
    for (const std::string& name : newConfig.sceneLayerNameList)
        if (!oldConfig->IsExistScene(name)) out.push_back(name);
    return out;
}

// The mirror image: for the same two lists the result is {Menu}. Base is in neither result, which
// marks it as a layer that stays.
std::vector<std::string> SceneManager::DiffDelTargetScene(const SceneConfig* oldConfig, const SceneConfig& newConfig) {
    std::vector<std::string> out;
    if (!oldConfig) return out;
    for (const std::string& name : oldConfig->sceneLayerNameList)
        if (!newConfig.IsExistScene(name)) out.push_back(name);
    return out;
}

// --- the change routine ---

void SceneManager::StartChangeRoutine(SceneConfig config, std::vector<std::string> addList,
                                      std::vector<std::string> delList) {
    engine::Routine routine = ChangeSceneCoroutine(std::move(config), std::move(addList), std::move(delList));
    // A change that ends at once runs its completion inside Run, and the end listener may
    // start the next change there: keep the handle of the newest one.
    const uint64_t generation = ++changeGeneration;
    const engine::RoutineHandle handle = engine::Routines::Run(std::move(routine), [this] { OnChangeComplete(); });
    // Say this change has generation 1 and ends inside Run, where the end listener starts
    // generation 2. Back here 1 differs from 2, so the finished routine's handle does not
    // overwrite the running one's, and OnDestroy stops the right routine.
    if (generation == changeGeneration) changeRoutine = handle;
}

void SceneManager::OnChangeComplete() {
    isDoingSceneChange = false;
    SystemUtility::SafeCall(OnEndChangeSceneListener);
}

// The parameters are taken by value so that they live in the coroutine frame; the caller's
// variables are gone after the first wait. Controllers needed across a wait are held as Ref, since
// they can be destroyed in the meantime.
engine::Routine SceneManager::ChangeSceneCoroutine(SceneConfig config, std::vector<std::string> addList,
                                                   std::vector<std::string> delList) {
    using engine::Log;
    const engine::NextFrame nextFrame;

    // 1. Nothing to add or remove: the same configuration, or one with the same layers.
    if (addList.empty() && delList.empty()) co_return;

    if (activeSceneConfig) {
        // 2. Out-effects, then the layers that go.
        Log::Info("[SceneManager] PrevシーンのOUT演出開始");
        // A snapshot, because the registry can change during the waits. It holds every enabled
        // controller, so layers that stay play their out-effect as well.
        const std::vector<engine::Ref<SceneController>> outgoing =
            GetActiveSceneControllers().value_or(std::vector<engine::Ref<SceneController>>{});
        // All effects start before any is waited for, so they overlap: effects of 30 and 50 frames
        // take about 50 frames together, not 80.
        for (const auto& controller : outgoing)
            if (controller) controller->BeginChangeEffectorOut();
        for (const auto& controller : outgoing) {
            while (controller && !controller->IsEndChangeEffectorOut()) co_await nextFrame;
        }
        Log::Info("[SceneManager] PrevシーンのOUT演出終了");
        Log::Info("[SceneManager] Prevシーンの削除開始");
        for (const std::string& name : delList) {
            Log::Info("[SceneManager] {0} シーン削除", name);
            if (SceneController* controller = SearchSceneController(name)) controller->Terminate();
            UnloadScene(name);
            // Disabled now; the per-frame update drops it before the unload completes the
            // routine's wait below.
            if (ManageInfo* info = SearchSceneManageInfo(name)) info->isEnable = false;
        }
        // The names must be gone before the adding starts. A reload loads the same names again,
        // and a lookup by name could otherwise return the scene that is leaving.
        for (const std::string& name : delList) {
            while (IsExistScene(name)) co_await nextFrame;
        }
        Log::Info("[SceneManager] Prevシーンの削除終了");

        // 3. Layers that stay.
        const std::vector<std::string> oldLayers = activeSceneConfig->sceneLayerNameList;
        for (const std::string& name : oldLayers) {
            if (!config.IsExistScene(name)) continue;
            if (SceneController* controller = SearchSceneController(name)) controller->Reset();
        }
    }

    // 4-5. Layers that come.
    Log::Info("[SceneManager] 新規シーンの追加開始");
    for (const std::string& name : addList) {
        Log::Info("[SceneManager] {0} シーン追加", name);
        AddScene(name);
    }
    for (const std::string& name : addList) {
        const engine::Scene scene = GetSceneByName(name);
        while (!scene.IsLoaded()) co_await nextFrame;
    }

    // 6. The parent layer becomes the active scene.
    Log::Info("[SceneManager] 新規シーンの追加終了");
    // Done before any controller initialises, so a SceneSingleton created during Initialize lands
    // in the new parent layer.
    engine::Scenes::SetActive(GetSceneByName(config.ParentSceneName()));
    // The old configuration was needed up to the reset step. From here the lookups of the active
    // configuration give the new one, although the change is still running.
    activeSceneConfig = config;

    // 7-8. Initialise.
    Log::Info("[SceneManager] シーン初期化(OnInitialize)");
    for (const std::string& name : config.sceneLayerNameList) {
        SceneController* controller = SearchSceneController(name);
        if (!controller) {
            // A scene that could not be loaded has said so; no controller can come from it.
            if (!GetSceneByName(name).HasFailed())
                Log::Error("[SceneManager] No SceneController is registered for scene '{0}'; the change waits for one",
                           name);
            continue;
        }
        if (!controller->IsInitialized()) controller->Initialize();
    }
    Log::Info("[SceneManager] 未初期化シーンの初期化開始(OnInitialize)");
    for (const std::string& name : config.sceneLayerNameList) {
        for (;;) {
            // Looked up again each frame: a plain pointer kept over the wait could refer to a
            // controller that has gone.
            const SceneController* controller = SearchSceneController(name);
            if (controller && controller->IsInitialized()) break;
            co_await nextFrame;
        }
    }

    // 9-10. Build.
    Log::Info("[SceneManager] 未構築シーンの構築開始(OnBuild)");
    for (const std::string& name : config.sceneLayerNameList) {
        SceneController* controller = SearchSceneController(name);
        if (controller && !controller->IsBuildComplete() && !controller->IsBuilding()) controller->Build();
    }
    // Builds are requested for all layers before the first wait, and activation starts only when
    // none of them is still building.
    for (const std::string& name : config.sceneLayerNameList) {
        const engine::Ref<SceneController> controller(SearchSceneController(name));
        while (controller && controller->IsBuilding()) co_await nextFrame;
    }

    // 11. Activate, also the layers that stayed.
    Log::Info("[SceneManager] シーンのアクティブ化開始");
    for (const std::string& name : config.sceneLayerNameList)
        if (SceneController* controller = SearchSceneController(name)) controller->Active();

    // 12-14. In-effects.
    Log::Info("[SceneManager] NextシーンのIN演出開始");
    const std::vector<engine::Ref<SceneController>> incoming =
        GetActiveSceneControllers().value_or(std::vector<engine::Ref<SceneController>>{});
    for (const auto& controller : incoming)
        if (controller) controller->BeginChangeEffectorIn();
    for (const auto& controller : incoming) {
        while (controller && !controller->IsEndChangeEffectorIn()) co_await nextFrame;
    }
    Log::Info("[SceneManager] NextシーンのIN演出終了");
    // Leaving the body ends the routine, which runs OnChangeComplete and so clears the busy flag.
    Log::Info("[SceneManager] シーン切り替え done");
}

}  // namespace TavikLib
