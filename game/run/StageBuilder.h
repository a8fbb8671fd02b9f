#pragma once
// StageBuilder: loads a map template by address ("Map/Map_{0}.prefab" with the row's map
// number) through the asset loader and instantiates it under a parent. One build at a time;
// a build always ends (IsLoading clears, IsBuild is set, the end action runs), also when the
// load failed and no map was made.

#include "engine/assets/AssetHandle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/data/StageDataInfo.h"

#include <functional>
#include <string>

namespace RunGame {

class StageBuilder : public engine::Behaviour {
public:
    StageBuilder() : Behaviour(FrameHooks::None) {}
    StageBuilder(const StageBuilder& other) : Behaviour(other) {}
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<StageBuilder>(); }

    // "Map/Map_<mapId>.prefab", the number in plain decimal.
    static std::string MapAddress(int mapId);

    // Starts a build; false (with a warning) while one runs. isLoading is set on return.
    bool BuildStage(const Game::StageDataInfo& stageDataInfo, engine::Transform* stageParent,
                    std::function<void()> onEndAction);

    engine::GameObject* StageObj() const { return mapObj.Get(); }
    engine::GameObject* MapObj() const { return mapObj.Get(); }
    bool IsLoading() const { return isLoading; }
    bool IsBuild() const { return isBuild; }
    bool IsCanBuild() const { return !isLoading; }

private:
    engine::Routine BuildStageFlow();
    engine::Routine BuildMap();

    Game::StageDataInfo stageDataInfo;
    engine::Ref<engine::Transform> stageParent;
    std::function<void()> onEndAction;
    engine::Ref<engine::GameObject> mapObj;
    engine::AssetHandle<engine::GameObject> mapHandle;  // keeps the template while the scene lives
    bool isLoading = false;
    bool isBuild = false;
};

}  // namespace RunGame
