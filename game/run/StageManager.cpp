/*
 * Resolves a stage number to its table row and hands that row to the builder, with the root object
 * as parent. Initialize has to come first, or the request is refused. No end action is passed, so
 * completion is seen by polling IsStageLoading.
 */
#include "game/run/StageManager.h"

#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/data/GameDataUtility.h"

namespace RunGame {

bool StageManager::Initialize() {
    rootStageObj = engine::GameObject::Create(kRootStageName);
    isInitialized = true;
    return true;
}

bool StageManager::BuildStage(int stageId) {
    if (!isInitialized) {
        engine::Log::Warn("[StageManager] StageManagerの初期化がされていません");
        return false;
    }
    const Game::GDSStageData* table = Game::GameDataUtility::GetStageData();
    const Game::StageDataInfo* row = table ? table->SearchDataInfo(stageId) : nullptr;
    // Cleared before the row is checked, so an unknown number leaves no earlier row behind and
    // StageId gives -1.
    stageDataInfo.reset();
    if (row) stageDataInfo = *row;
    if (!row) {
        engine::Log::Warn("[StageManager] 存在しないステージIDで構築しようとしています。StageId:{0}", stageId);
        return false;
    }
    if (!m_stageBuilder) {
        engine::Log::Error("[StageManager] {0}: _StageBuilder is not set", engine::ObjectPath(gameObject()));
        return false;
    }
    engine::GameObject* root = rootStageObj.Get();
    return m_stageBuilder->BuildStage(*row, root ? &root->transform() : nullptr, nullptr);
}

}  // namespace RunGame
