/*
 * Turns a stage row into a map object in the scene: BuildStage stores the request, and
 * BuildStageFlow sets the flags around BuildMap and then calls the end action. The routines read
 * the request from members, so a second one is refused until isLoading clears. The flags only say
 * that a build ended; whether a map exists shows in mapObj.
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
    if (isLoading) {
        engine::Log::Warn("[StageBuilder] ステージ構築の開始に失敗しました");
        return false;
    }
    stageDataInfo = info;
    stageParent = parent;
    onEndAction = std::move(onEnd);
    StartRoutine(BuildStageFlow());
    return true;
}

engine::Routine StageBuilder::BuildStageFlow() {
    isLoading = true;
    engine::Routine map = BuildMap();
    co_await map;
    isLoading = false;
    isBuild = true;
    TavikLib::SystemUtility::SafeCall(onEndAction);
}

engine::Routine StageBuilder::BuildMap() {
    const std::string address = MapAddress(stageDataInfo.mapId);
    engine::Log::Info("[StageBuilder]:LoadAssetAsync Begin:{0}", address);
    mapHandle = engine::Assets::LoadAsync<engine::GameObject>(address);
    const engine::AssetHandle<engine::GameObject> handle = mapHandle;
    engine::Until done([handle] { return handle.IsDone(); });
    co_await done;
    engine::Log::Info("[StageBuilder]:LoadAssetAsync IsDone:{0}", address);
    std::shared_ptr<engine::GameObject> map = handle.Result();
    if (handle.Status() != engine::AssetStatus::Succeeded || !map) {
        engine::Log::Error("[StageBuilder] MapPrefabロードに失敗しました:{0}", address);
        co_return;
    }
    // The parent may have been destroyed during the load; the map is then instantiated without
    // one.
    engine::Transform* parent = stageParent.Get();
    mapObj = engine::GameObject::Instantiate(*map, parent ? &parent->gameObject() : nullptr);
}

}  // namespace RunGame
