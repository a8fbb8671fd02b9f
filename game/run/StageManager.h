#pragma once
// StageManager: owns the "RootStage" object under which maps are placed and the row of the
// stage table for the last build request, and hands the build to its StageBuilder.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/data/StageDataInfo.h"
#include "game/run/StageBuilder.h"

#include <optional>

namespace engine {
class ComponentRegistry;
}

namespace RunGame {

class StageManager : public engine::Behaviour {
public:
    static constexpr const char* kRootStageName = "RootStage";

    StageManager() : Behaviour(FrameHooks::None) {}
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<StageManager>(); }

    // Makes a new, empty "RootStage" at the top level of the active scene (each call one more).
    bool Initialize();
    // Starts building the stage of that number; false when refused (warning).
    bool BuildStage(int stageId);

    engine::GameObject* RootStageObj() const { return m_run->rootStageObj.Get(); }
    // The row of the last request; null when that stage was not in the table.
    const Game::StageDataInfo* StageDataInfo() const { return m_run->stageDataInfo ? &*m_run->stageDataInfo : nullptr; }
    bool IsInitialized() const { return m_run->isInitialized; }
    // The row's numbers; -1 without a row.
    int StageId() const { return m_run->stageDataInfo ? m_run->stageDataInfo->stageId : -1; }
    int MapId() const { return m_run->stageDataInfo ? m_run->stageDataInfo->mapId : -1; }
    engine::GameObject* StageObj() const { return m_stageBuilder ? m_stageBuilder->StageObj() : nullptr; }
    bool IsStageBuild() const { return m_stageBuilder && m_stageBuilder->IsBuild(); }
    bool IsStageLoading() const { return m_stageBuilder && m_stageBuilder->IsLoading(); }
    StageBuilder* GetStageBuilder() const { return m_stageBuilder.Get(); }
    void SetStageBuilder(StageBuilder* builder) { m_stageBuilder = builder; }

private:
    friend void RegisterRunComponents(engine::ComponentRegistry& registry);

    engine::Ref<StageBuilder> m_stageBuilder;  // "_StageBuilder"
    struct Runtime {
        engine::Ref<engine::GameObject> rootStageObj;
        std::optional<Game::StageDataInfo> stageDataInfo;
        bool isInitialized = false;
    };
    engine::RuntimeState<Runtime> m_run;
};

}  // namespace RunGame
