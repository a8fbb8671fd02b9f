#pragma once
// MainGameSceneController: the controller of the "MainGame" scene. It has the run-game manager
// build the stage, shows the banner while the stage is played (Free), watches for the goal, then
// offers an interstitial and reloads the scene for the next stage. A settings button opens the
// opt-out window (in Free or Ready); while it is open the run is paused underneath.
//
// Each goal counts a stage finished (Progress); the interstitial it may offer is paced by remote
// values (AdPacing).
//
// Ways out that keep the game moving: a failed build ends the build with one error line and
// reloads after a growing delay; a reload refused because a change runs is asked again when it
// has ended; an interstitial that the service never answers (no displayed, hidden or failed
// within 10 s) goes on to the next stage; an ad callback that comes late, twice or out of order
// does nothing.

#include "engine/core/Ref.h"
#include "framework/Callback.h"
#include "framework/SceneController.h"
#include "game/flow/RunPause.h"
#include "game/ui/OptoutWindow.h"

#include <cstdint>

namespace engine {
class ComponentRegistry;
}

namespace RunGame {
class RunGameManager;
}

namespace Game {

void RegisterMainGameComponents(engine::ComponentRegistry& registry);

class MainGameSceneController : public TavikLib::SceneController {
public:
    enum class SceneState : int32_t { None = 0, Ready = 1, Free = 2, Setting = 3, ShowInterstitial = 4 };

    // The longest wait for the ad service's first answer to a show request.
    static constexpr float InterstitialAnswerWaitTime = 10.0f;
    // The first wait before a reload after a failed build; it doubles up to the longest.
    static constexpr float BuildRetryDelay = 5.0f;
    static constexpr float BuildRetryDelayMax = 60.0f;

    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<MainGameSceneController>(); }

    void ChangeState(SceneState _state);
    void OnGoalAction();
    void OnCloseInterstitial();
    void ToNextStage();
    void OnCloseSetting(Window* _win = nullptr);
    void OnSettingButton();

    SceneState State() const { return m_run->sceneState; }
    bool IsRunPaused() const { return m_run->pause.IsPaused(); }

protected:
    void OnInitialize() override;
    void OnBuild() override;
    void OnUpdate() override;
    void OnTerminate() override;
    void OnDestroy() override;

private:
    friend void RegisterMainGameComponents(engine::ComponentRegistry& registry);

    void SetEvents();
    engine::Routine BuildCoroutine();
    engine::Routine WaitInterstitialAnswer();
    engine::Routine ReloadAfter(float seconds);
    void State_Free();
    void StateIn_Free();
    void StateIn_Setting();
    void StateIn_ShowInterstitial();
    void RequestReload();

    engine::Ref<RunGame::RunGameManager> _RunGameManager;
    engine::Ref<OptoutWindow> _OptoutWin;
    struct Runtime {
        SceneState sceneState = SceneState::None;
        RunPause pause;
        bool interstitialAnswered = false;
        int32_t goalStageNumber = 1;  // the stage whose goal was seen last
        TavikLib::Callback<>::HandlerId displayedHandler = 0;
    };
    engine::RuntimeState<Runtime> m_run;
};

}  // namespace Game
