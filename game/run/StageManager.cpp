/*
 * Looks up a stage number in the stage table and passes the row, with the RootStage object as
 * parent, to the StageBuilder; Initialize must run first, or BuildStage refuses.
 */
#include "game/run/StageManager.h"

#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/data/GameDataUtility.h"

namespace RunGame {

bool StageManager::Initialize() {
    m_run->rootStageObj = engine::GameObject::Create(kRootStageName);
    m_run->isInitialized = true;
    return true;
}

bool StageManager::BuildStage(int stageId) {
    if (!m_run->isInitialized) {
        engine::Log::Warn("[StageManager] StageManagerの初期化がされていません");
        return false;
    }
    const Game::GDSStageData* table = Game::GameDataUtility::GetStageData();
    const Game::StageDataInfo* row = table ? table->SearchDataInfo(stageId) : nullptr;
    // Cleared first, so after an unknown number StageId and MapId give -1 instead of the former
    // row's numbers.
    m_run->stageDataInfo.reset();
    if (row) m_run->stageDataInfo = *row;
    if (!row) {
        engine::Log::Warn("[StageManager] 存在しないステージIDで構築しようとしています。StageId:{0}", stageId);
        return false;
    }
    if (!m_stageBuilder) {
        engine::Log::Error("[StageManager] {0}: _StageBuilder is not set", engine::ObjectPath(gameObject()));
        return false;
    }
    engine::GameObject* root = m_run->rootStageObj.Get();
    // Also false while the builder is still loading. No end action is passed: the caller polls
    // IsStageLoading instead.
    return m_stageBuilder->BuildStage(*row, root ? &root->transform() : nullptr, nullptr);
}

}  // namespace RunGame
