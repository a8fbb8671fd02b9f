/*
 * Runs the stage build as two nested routines: BuildGameFlow finds and initialises the
 * StageManager, then awaits BuildStage, which requests the map and polls until loading ends. The
 * caller follows progress through flags, so both exits of BuildGameFlow clear isBuilding.
 * stageRefused carries the inner routine's failure out, so it is not logged a second time.
 */
#include "game/run/RunGameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "framework/SystemUtility.h"

namespace RunGame {

void RunGameManager::Initialize() {
    state = RunState::None;
    isInitialize = true;
}

void RunGameManager::BuildGame() {
    isBuilding = true;
    StartRoutine(BuildGameFlow());
}

void RunGameManager::GoalRun() {
    TavikLib::SystemUtility::SafeCall(onGoalListener);
}

engine::Routine RunGameManager::BuildGameFlow() {
    engine::Log::Info("[RunGameManager] RunGamePrefab生成");
    stageObject = nullptr;
    m_stageMgr = GetComponentInChildren<StageManager>(false);
    if (!m_stageMgr) {
        engine::Log::Error("[RunGameManager] {0}: no StageManager on this object or below it; no stage is built",
                           engine::ObjectPath(gameObject()));
        isBuilding = false;
        co_return;
    }
    m_stageMgr->Initialize();
    engine::Routine stage = BuildStage();
    co_await stage;

    engine::GameObject* map = m_stageMgr ? m_stageMgr->StageObj() : nullptr;
    if (map) stageObject = map->GetComponent<RunGame::Stage>();
    // The builder counts a failed load as built, so BuildStage passes it and the missing map is
    // caught here.
    if (!stageRefused && !map) {
        engine::Log::Error("[RunGameManager] no map was built: stageId:{0}", StageId());
    } else if (map && !stageObject) {
        engine::Log::Error("[RunGameManager] {0}: the map has no Stage on its root: stageId:{1}",
                           engine::ObjectPath(*map), StageId());
    }
    isBuilding = false;
    isBuild = bool(stageObject);
}

engine::Routine RunGameManager::BuildStage() {
    engine::Log::Info("[RunGameManager] Stage構築");
    const int stageId = StageId();
    stageRefused = !m_stageMgr->BuildStage(stageId);
    // The wait holds its own Ref, so it also ends when the manager is destroyed; m_stageMgr is
    // therefore tested again afterwards.
    const engine::Ref<StageManager> mgr = m_stageMgr;
    engine::While loading([mgr] { return mgr && mgr->IsStageLoading(); });
    co_await loading;
    if (m_stageMgr && m_stageMgr->IsStageBuild()) co_return;
    engine::Log::Error("[RunGameManager] Stage構築に失敗しました stageId:{0}", stageId);
    stageRefused = true;
}

}  // namespace RunGame
