/*
 * Runs one round of the main game: build the stage, play, reach the goal, perhaps show an
 * interstitial, reload the scene. The state in m_run steers it: ChangeState runs the entry step of
 * a new state, and OnUpdate looks for the goal only in Free. The goal listener saves progress and
 * enters ShowInterstitial, which leaves through RequestReload whether the ad closed, failed, was
 * skipped or gave no answer. Callbacks hold a Ref to the controller and test it, since they can
 * outlive it.
 */
#include "game/flow/MainGameSceneController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Methods.h"
#include "engine/core/TimeLimit.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "game/GameStart.h"
#include "game/data/Progress.h"
#include "game/data/SerializeGameDef.h"
#include "game/flow/AdPacing.h"
#include "game/flow/SceneRequest.h"
#include "game/flow/SceneUtility.h"
#include "game/play/GameFeel.h"
#include "game/run/RunGameManager.h"
#include "game/services/AppLovinMaxController.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

void SetBanner(bool show) {
    if (AppLovinMaxController* ads = AppLovinMaxController::Instance()) ads->SetBannerShowing(show);
}

// Failed builds in a row of a world, across reloads (each reload makes a new controller).
struct FailedBuilds final : engine::WorldService {
    int32_t inARow = 0;
};

}  // namespace

void MainGameSceneController::OnInitialize() {
    SetChangeEffectorIn(SceneUtility::FadeInEffectorCoroutine(-1.0f));
    SetChangeEffectorOut(SceneUtility::FadeOutEffectorCoroutine(-1.0f));
    RunGame::RunGameManager* run = _RunGameManager.Get();
    if (!run) {
        engine::Log::Error("[MainGameSceneController] no run-game manager in the scene data: _RunGameManager");
        return;
    }
    run->Initialize();
    // StageProgression and ProgressionLoopRow log an error when no definitions are loaded, so
    // Instance() is tested first; the loop stage is then 0.
    const bool progression =
        GameStart::Current().progression || (SerializeGameDef::Instance() && SerializeGameDef::StageProgression());
    run->SetProgression(
        {.on = progression, .loopStageId = SerializeGameDef::Instance() ? SerializeGameDef::ProgressionLoopRow() : 0});
    engine::Ref<MainGameSceneController> self(this);
    run->SetGoalListener([self] {
        if (self) self->OnGoalAction();
    });
}

void MainGameSceneController::OnBuild() {
    GameFeel::StartTune();
    SetEvents();
    StartRoutine(BuildCoroutine());
}

void MainGameSceneController::SetEvents() {
    OptoutWindow* win = _OptoutWin.Get();
    if (!win) return;
    engine::Ref<MainGameSceneController> self(this);
    win->OnCloseListener += [self](Window* w) {
        if (self) self->OnCloseSetting(w);
    };
}

engine::Routine MainGameSceneController::BuildCoroutine() {
    RunGame::RunGameManager* run = _RunGameManager.Get();
    if (run) {
        run->BuildGame();
        // The manager is tested on each check, so the wait also ends if it goes away; the test
        // that follows then counts this as a failed build.
        engine::While building([this] { return _RunGameManager && _RunGameManager->IsBuilding(); });
        co_await building;
    }
    if (!_RunGameManager || !_RunGameManager->IsBuild()) {
        engine::Log::Error("[MainGaemSceneController]RunGameManagerの構築に失敗しました");
        // The scene change must not wait for ever: end the build, then try the stage again later.
        EndBuild();
        const int32_t failed = ++engine::World::CurrentService<FailedBuilds>()->inARow;
        // Each failure in a row doubles the wait: the 1st waits BuildRetryDelay, the 3rd four
        // times that, up to BuildRetryDelayMax.
        const float delay = std::min(BuildRetryDelayMax, BuildRetryDelay * std::pow(2.0f, float(failed - 1)));
        engine::Routine retry = ReloadAfter(delay);
        co_await retry;
        co_return;
    }
    engine::World::CurrentService<FailedBuilds>()->inARow = 0;
    const engine::NextFrame nextFrame;
    co_await nextFrame;
    SetBanner(false);
    EndBuild();
    ChangeState(SceneState::Free);
}

engine::Routine MainGameSceneController::ReloadAfter(float seconds) {
    const engine::UnscaledTimeLimit limit(seconds);
    const engine::NextFrame nextFrame;
    while (!limit.Passed()) co_await nextFrame;
    engine::Routine reload = SceneRequest::ReloadWhenFree();
    co_await reload;
}

void MainGameSceneController::OnUpdate() {
    if (m_run->sceneState == SceneState::Free) State_Free();
}

void MainGameSceneController::OnTerminate() {
    m_run->pause.Resume();
}

// Clears what this controller may still hold when it goes during a pause or an ad. The failed and
// hidden callbacks stay assigned but do nothing once the Ref is empty.
void MainGameSceneController::OnDestroy() {
    m_run->pause.Resume();
    GameFeel::Resume(GameFeel::Interruption::Interstitial);
    if (AppLovinMaxController* ads = AppLovinMaxController::Instance())
        ads->OnInterstitialDisplayed.Remove(m_run->displayedHandler);
}

void MainGameSceneController::ChangeState(SceneState _state) {
    if (m_run->sceneState == _state) return;
    // Set before the entry step, because StateIn_Setting and StateIn_ShowInterstitial can call
    // ChangeState themselves; set afterwards, it would overwrite their result.
    m_run->sceneState = _state;
    switch (_state) {
        case SceneState::Free:
            StateIn_Free();
            break;
        case SceneState::Setting:
            StateIn_Setting();
            break;
        case SceneState::ShowInterstitial:
            StateIn_ShowInterstitial();
            break;
        case SceneState::None:
        case SceneState::Ready:
            break;
    }
}

void MainGameSceneController::State_Free() {
    RunGame::RunGameManager* run = _RunGameManager.Get();
    if (!run) return;
    const RunGame::Stage* stage = run->GetStage();
    if (stage && stage->isGoal()) run->GoalRun();
}

void MainGameSceneController::StateIn_Free() {
    SetBanner(true);
}

void MainGameSceneController::StateIn_Setting() {
    // The run stands still under the window; the window and the rest of the UI keep running.
    OptoutWindow* win = _OptoutWin.Get();
    // Staying in Setting without a window would leave nothing to close, and OnUpdate would no
    // longer look for the goal.
    if (!win) {
        engine::Log::Error("[MainGameSceneController] no opt-out window in the scene data: _OptoutWin");
        ChangeState(SceneState::Free);
        return;
    }
    m_run->pause.Pause(_RunGameManager ? &_RunGameManager->gameObject() : nullptr);
    win->Open(false);
}

void MainGameSceneController::StateIn_ShowInterstitial() {
    SetBanner(false);
    // Pacing is asked before readiness, so a goal inside a limit reports its skip even with no ad
    // ready. goalStageNumber is used because Progress already counts the next stage by now.
    if (!AdPacing::AllowsInterstitial(m_run->goalStageNumber)) {
        RequestReload();
        return;
    }
    AppLovinMaxController* ads = AppLovinMaxController::Instance();
    if (!ads || !ads->IsInterstitialReady()) {
        RequestReload();
        return;
    }
    engine::Ref<MainGameSceneController> self(this);
    // These two callbacks are single slots that are replaced here, while OnInterstitialDisplayed
    // collects handlers, so this controller's earlier one is removed before another is added.
    ads->OnInterstitialFailedToDisplay = [self] {
        if (self) self->OnCloseInterstitial();
    };
    ads->OnInterstitialHidden = [self] {
        if (!self) return;
        // Must come before OnCloseInterstitial, which moves the state to None. After a timeout the
        // state has already changed, so a late close doesn't restart the interval; a failed
        // display doesn't either.
        if (self->m_run->sceneState == SceneState::ShowInterstitial) AdPacing::InterstitialClosed();
        self->OnCloseInterstitial();
    };
    ads->OnInterstitialDisplayed.Remove(m_run->displayedHandler);
    m_run->displayedHandler = ads->OnInterstitialDisplayed.Add([self] {
        if (self) self->m_run->interstitialAnswered = true;
    });
    // Cleared before the ad is asked for, so an answer given during the ShowInterstitial call
    // isn't wiped.
    m_run->interstitialAnswered = false;
    GameFeel::Interrupt(GameFeel::Interruption::Interstitial);
    ads->ShowInterstitial();
    StartRoutine(WaitInterstitialAnswer());
}

engine::Routine MainGameSceneController::WaitInterstitialAnswer() {
    const engine::UnscaledTimeLimit limit(InterstitialAnswerWaitTime);
    const engine::NextFrame nextFrame;
    // The limit covers only the time until the ad is displayed, fails or closes; once displayed,
    // it may stay up for any length of time.
    while (m_run->sceneState == SceneState::ShowInterstitial && !m_run->interstitialAnswered) {
        if (limit.Passed()) {
            engine::Log::Warn("[MainGameSceneController] no answer to the interstitial after {0} s; next stage",
                              InterstitialAnswerWaitTime);
            if (AppLovinMaxController* ads = AppLovinMaxController::Instance()) ads->AbandonInterstitial();
            OnCloseInterstitial();
            co_return;
        }
        co_await nextFrame;
    }
}

void MainGameSceneController::OnGoalAction() {
    // Keeps a repeated goal from counting the stage twice while the ad step runs.
    if (m_run->sceneState == SceneState::ShowInterstitial) return;
    // Read before StageFinished raises it: with 4 stages finished the goal belongs to stage 5, and
    // afterwards StageNumber gives 6.
    m_run->goalStageNumber = Progress::StageNumber();
    Progress::StageFinished();
    ChangeState(SceneState::ShowInterstitial);
}

void MainGameSceneController::OnCloseInterstitial() {
    // Failure, close and timeout all end here; the first one leaves ShowInterstitial, so the
    // others find another state and start no second reload.
    if (m_run->sceneState != SceneState::ShowInterstitial) return;
    m_run->interstitialAnswered = true;
    GameFeel::Resume(GameFeel::Interruption::Interstitial);
    RequestReload();
}

void MainGameSceneController::ToNextStage() {
    RequestReload();
}

void MainGameSceneController::RequestReload() {
    StartRoutine(SceneRequest::ReloadWhenFree());
    // In None the goal is no longer polled and the settings button is ignored while the reload
    // waits.
    ChangeState(SceneState::None);
}

void MainGameSceneController::OnCloseSetting(Window*) {
    m_run->pause.Resume();
    ChangeState(SceneState::Free);
}

void MainGameSceneController::OnSettingButton() {
    if (m_run->sceneState != SceneState::Free && m_run->sceneState != SceneState::Ready) return;
    ChangeState(SceneState::Setting);
}

}  // namespace Game

namespace Game {

void RegisterMainGameComponents(engine::ComponentRegistry& registry) {
    registry.Add<MainGameSceneController>("MainGameSceneController")
        .Field("_RunGameManager", &MainGameSceneController::_RunGameManager)
        .Field("_OptoutWin", &MainGameSceneController::_OptoutWin);
    // The static runs its initializer once, so the methods are registered a single time even if
    // this function is called for several registries; the fields go into each registry.
    static const bool methods = [] {
        engine::Methods::Register<MainGameSceneController>("OnSettingButton",
                                                           &MainGameSceneController::OnSettingButton);
        engine::Methods::Register<MainGameSceneController>("ToNextStage", &MainGameSceneController::ToNextStage);
        return true;
    }();
    (void)methods;
}

}  // namespace Game
