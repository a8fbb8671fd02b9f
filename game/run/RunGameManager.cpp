/*
 * Runs the build of one stage as a chain of routines: BuildGame starts BuildGameFlow, which finds
 * the StageManager, waits for BuildStage and then takes the Stage component from the finished map.
 * The stage number comes from the start record, the progression or the fixed default, in that
 * order. Callers poll isBuilding and isBuild, since a failure shows only as isBuild false plus a
 * log line.
 */
#include "game/run/RunGameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "framework/SystemUtility.h"
#include "game/GameStart.h"
#include "game/data/GameDataUtility.h"
#include "game/data/Progress.h"

namespace RunGame {

// Gives no row when the start record names a stage, the progression is off, or the table is
// missing or empty; StageId then falls back on the other sources.
std::optional<ProgressionRow> RunGameManager::ProgressionChoice() const {
    if (Game::GameStart::Current().stageId || !m_run->progression.on) return std::nullopt;
    const Game::GDSStageData* table = Game::GameDataUtility::GetStageData();
    if (!table) return std::nullopt;
    return ProgressionRowFor(table->GetDataList(), Game::Progress::StagesFinished(), m_run->progression.loopStageId);
}

int RunGameManager::StageId() const {
    if (const std::optional<int> chosen = Game::GameStart::Current().stageId) return *chosen;
    const std::optional<ProgressionRow> row = ProgressionChoice();
    return row ? row->stageId : kStageId;
}

void RunGameManager::LogProgression() const {
    const std::optional<ProgressionRow> row = ProgressionChoice();
    if (!row) return;  // off, or no table: the stage manager reports a missing row
    if (row->goingRound && row->loopRowMissing)
        engine::Log::Warn("[RunGameManager] _ProgressionLoopRow {0}: no row has that stageId; round from the first row",
                          m_run->progression.loopStageId);
    engine::Log::Info("[RunGameManager] stage {0}: row {1} of the stage table, stageId:{2}",
                      Game::Progress::StageNumber(), row->index, row->stageId);
}

void RunGameManager::Initialize() {
    m_run->state = RunState::None;
    m_run->isInitialize = true;
}

void RunGameManager::BuildGame() {
    // Set before the routine starts: the flow runs at once up to its first wait and, without a
    // StageManager, has already cleared the flag when StartRoutine returns.
    m_run->isBuilding = true;
    StartRoutine(BuildGameFlow());
}

void RunGameManager::GoalRun() {
    TavikLib::SystemUtility::SafeCall(m_run->onGoalListener);
}

engine::Routine RunGameManager::BuildGameFlow() {
    engine::Log::Info("[RunGameManager] RunGamePrefab生成");
    m_run->stageObject = nullptr;
    m_run->stageMgr = GetComponentInChildren<StageManager>(false);
    if (!m_run->stageMgr) {
        engine::Log::Error("[RunGameManager] {0}: no StageManager on this object or below it; no stage is built",
                           engine::ObjectPath(gameObject()));
        m_run->isBuilding = false;
        co_return;
    }
    m_run->stageMgr->Initialize();
    engine::Routine stage = BuildStage();
    co_await stage;

    // The StageManager may have been destroyed during the wait, so the Ref is tested again.
    engine::GameObject* map = m_run->stageMgr ? m_run->stageMgr->StageObj() : nullptr;
    if (map) m_run->stageObject = map->GetComponent<RunGame::Stage>();
    // A failed load still counts as built for BuildStage, so the missing map is reported here; a
    // refusal has already been logged there.
    if (!m_run->stageRefused && !map) {
        engine::Log::Error("[RunGameManager] no map was built: stageId:{0}", m_run->stageId);
    } else if (map && !m_run->stageObject) {
        engine::Log::Error("[RunGameManager] {0}: the map has no Stage on its root: stageId:{1}",
                           engine::ObjectPath(*map), m_run->stageId);
    }
    m_run->isBuilding = false;
    m_run->isBuild = bool(m_run->stageObject);
}

engine::Routine RunGameManager::BuildStage() {
    engine::Log::Info("[RunGameManager] Stage構築");
    LogProgression();
    const int stageId = m_run->stageId = StageId();
    m_run->stageRefused = !m_run->stageMgr->BuildStage(stageId);
    // The predicate holds its own Ref, and a destroyed manager ends the wait instead of hanging
    // it.
    const engine::Ref<StageManager> mgr = m_run->stageMgr;
    engine::While loading([mgr] { return mgr && mgr->IsStageLoading(); });
    co_await loading;
    if (m_run->stageMgr && m_run->stageMgr->IsStageBuild()) co_return;
    engine::Log::Error("[RunGameManager] Stage構築に失敗しました stageId:{0}", stageId);
    m_run->stageRefused = true;
}

}  // namespace RunGame
