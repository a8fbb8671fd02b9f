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
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<StageBuilder>(); }

    // "Map/Map_<mapId>.prefab", the number in plain decimal.
    static std::string MapAddress(int mapId);

    // Starts a build; false (with a warning) while one runs. isLoading is set on return.
    bool BuildStage(const Game::StageDataInfo& stageDataInfo, engine::Transform* stageParent,
                    std::function<void()> onEndAction);

    engine::GameObject* StageObj() const { return m_run->mapObj.Get(); }
    engine::GameObject* MapObj() const { return m_run->mapObj.Get(); }
    bool IsLoading() const { return m_run->isLoading; }
    bool IsBuild() const { return m_run->isBuild; }
    bool IsCanBuild() const { return !m_run->isLoading; }

private:
    engine::Routine BuildStageFlow();
    engine::Routine BuildMap();

    // A copy starts with no build.
    struct Runtime {
        Game::StageDataInfo stageDataInfo;
        engine::Ref<engine::Transform> stageParent;
        std::function<void()> onEndAction;
        engine::Ref<engine::GameObject> mapObj;
        engine::AssetHandle<engine::GameObject> mapHandle;  // keeps the template while the scene lives
        bool isLoading = false;
        bool isBuild = false;
    };
    engine::RuntimeState<Runtime> m_run;
};

}  // namespace RunGame
