/*
 * Turns a stage row into a map object: BuildStage stores the request in m_run and starts
 * BuildStageFlow, which waits for BuildMap to load and instantiate the template, then sets the
 * flags and calls the end action.
 */
#include "game/run/StageBuilder.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "framework/SystemUtility.h"

#include <fmt/format.h>

namespace RunGame {

std::string StageBuilder::MapAddress(int mapId) {
    return fmt::format("Map/Map_{}.prefab", mapId);
}

bool StageBuilder::BuildStage(const Game::StageDataInfo& info, engine::Transform* parent, std::function<void()> onEnd) {
    if (m_run->isLoading) {
        engine::Log::Warn("[StageBuilder] ステージ構築の開始に失敗しました");
        return false;
    }
    // The routine reads its request from m_run, so these fields must be filled before
    // StartRoutine.
    m_run->stageDataInfo = info;
    m_run->stageParent = parent;
    m_run->onEndAction = std::move(onEnd);
    StartRoutine(BuildStageFlow());
    return true;
}

engine::Routine StageBuilder::BuildStageFlow() {
    m_run->isLoading = true;
    engine::Routine map = BuildMap();
    co_await map;
    // The flags change before the end action, so a callback that asks sees the build as ended.
    m_run->isLoading = false;
    m_run->isBuild = true;
    TavikLib::SystemUtility::SafeCall(m_run->onEndAction);
}

engine::Routine StageBuilder::BuildMap() {
    const std::string address = MapAddress(m_run->stageDataInfo.mapId);
    engine::Log::Info("[StageBuilder]:LoadAssetAsync Begin:{0}", address);
    m_run->mapHandle = engine::Assets::LoadAsync<engine::GameObject>(address);
    const engine::AssetHandle<engine::GameObject> handle = m_run->mapHandle;
    engine::Until done([handle] { return handle.IsDone(); });
    co_await done;
    engine::Log::Info("[StageBuilder]:LoadAssetAsync IsDone:{0}", address);
    std::shared_ptr<engine::GameObject> map = handle.Result();
    if (handle.Status() != engine::AssetStatus::Succeeded || !map) {
        engine::Log::Error("[StageBuilder] MapPrefabロードに失敗しました:{0}", address);
        // Leaves only BuildMap; BuildStageFlow goes on and still ends the build.
        co_return;
    }
    // A parent destroyed during the load gives null here, and the map is then made without one.
    engine::Transform* parent = m_run->stageParent.Get();
    m_run->mapObj = engine::GameObject::Instantiate(*map, parent ? &parent->gameObject() : nullptr);
}

}  // namespace RunGame
