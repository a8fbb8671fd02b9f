#pragma once
// RunGameManager: builds the stage to play (stage 0 of the stage table, or with the stage
// progression on the row the player's progress has reached) through the StageManager on its object or below it, picks
// the Stage off the built map and forwards the goal to one listener. The main game scene calls Initialize, sets the
// goal listener, calls BuildGame, waits while IsBuilding and then tests IsBuild: a build that ends without a map or
// without a Stage on the map's root clears IsBuilding with IsBuild false and a null Stage,
// after one error line.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/run/Stage.h"
#include "game/run/StageManager.h"
#include "game/run/StageProgression.h"

#include <functional>
#include <optional>

namespace RunGame {

enum class RunState { None = 0, Build = 1, Ready = 2, Run = 3 };

class RunGameManager : public engine::Behaviour {
public:
    // The stage number every run builds while the progression is off.
    static constexpr int kStageId = 0;

    // Playing the rows of the stage table in order, one more at each goal (see StageProgression.h).
    struct Progression {
        bool on = false;
        int32_t loopStageId = 0;  // the row to go round from past the last
    };
    // Set before BuildGame.
    void SetProgression(Progression progression) { m_run->progression = progression; }

    // The stage of this run: the start record's (testers' skillet --stage N); else with the
    // progression on the row after the stages finished so far; else kStageId.
    int StageId() const;

    RunGameManager() : Behaviour(FrameHooks::None) {}
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<RunGameManager>(); }

    void Initialize();
    // Sets IsBuilding and starts the build; the map load has started when it returns.
    void BuildGame();
    void ChangeState(RunState next) {
        if (m_run->state != next) m_run->state = next;
    }
    // Replaces the listener.
    void SetGoalListener(std::function<void()> func) { m_run->onGoalListener = std::move(func); }
    // Calls the listener, if any.
    void GoalRun();

    StageManager* StageMgr() const { return m_run->stageMgr.Get(); }
    RunState State() const { return m_run->state; }
    bool IsInitialize() const { return m_run->isInitialize; }
    bool IsBuilding() const { return m_run->isBuilding; }
    bool IsBuild() const { return m_run->isBuild; }
    RunGame::Stage* GetStage() const { return m_run->stageObject.Get(); }
    // The stageId of the stage this manager built (chosen when the build started).
    int BuiltStageId() const { return m_run->stageId; }

private:
    engine::Routine BuildGameFlow();
    engine::Routine BuildStage();
    // With the progression on (and no --stage), the row of the stage table this run plays.
    std::optional<ProgressionRow> ProgressionChoice() const;
    // With the progression on, the line naming the row this run plays.
    void LogProgression() const;

    // A copy starts with no build.
    struct Runtime {
        engine::Ref<StageManager> stageMgr;  // found when the build starts
        engine::Ref<RunGame::Stage> stageObject;
        RunState state = RunState::None;
        bool isInitialize = false;
        bool isBuilding = false;
        bool isBuild = false;
        bool stageRefused = false;  // the build request was refused (already reported)
        Progression progression;
        int stageId = kStageId;  // chosen when the build starts
        std::function<void()> onGoalListener;
    };
    engine::RuntimeState<Runtime> m_run;
};

}  // namespace RunGame
