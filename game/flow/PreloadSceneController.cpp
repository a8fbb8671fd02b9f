/*
 * Runs two routines side by side: an endless caption animation and a startup sequence that passes
 * through consent, analytics, remote configuration and ads before it requests the next scene. The
 * sequence suspends at its waits, so the caption keeps moving. Controllers and user data are
 * looked up again after a wait, as they may be gone by then. The consent answer and the ad
 * service's ready signal arrive by callback and meet in the stored user data, which the first
 * updates and the second reads.
 */
#include "game/flow/PreloadSceneController.h"

#include "engine/core/Log.h"
#include "engine/core/TimeLimit.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "game/data/GameDataUtility.h"
#include "game/data/GameDef.h"
#include "game/data/SerializeGameDef.h"
#include "game/flow/SceneRequest.h"
#include "game/flow/SceneUtility.h"
#include "game/services/AdjustController.h"
#include "game/services/AppLovinMaxController.h"
#include "game/services/FirebaseController.h"

namespace Game {

void PreloadSceneController::OnInitialize() {
    engine::Log::Info("[PreloadSceneController] OnInitialize");
    SetChangeEffectorIn(SceneUtility::FadeInEffectorCoroutine(0.0f));
    SetChangeEffectorOut(SceneUtility::FadeOutEffectorCoroutine(-1.0f));
    StartRoutine(NowLoadingAnimeCoroutine());
}

void PreloadSceneController::OnBuild() {
    engine::Log::Info("[PreloadSceneController] OnBuild");
    StartRoutine(Preloading());
    EndBuild();
}

void PreloadSceneController::SetCaption(std::string text) {
    // The stored copy is what the animation appends its dots to, so the cycle works even with no
    // label.
    m_run->nowLoadingText = std::move(text);
    if (engine::RichTextLabel* label = _NowLoadingText.Get()) label->SetText(m_run->nowLoadingText);
}

engine::Routine PreloadSceneController::NowLoadingAnimeCoroutine() {
    SetCaption("Now Loading");
    const engine::Seconds step(LoadingTextAnimeDotInterval);
    co_await step;
    // One cycle is four steps, three dots added one at a time and then the reset: 4 x 0.3 s = 1.2
    // s. The loop has no exit of its own.
    for (;;) {
        for (int32_t i = 0; i < LoadingTextDotNum; ++i) {
            SetCaption(m_run->nowLoadingText + ".");
            co_await step;
        }
        SetCaption("Now Loading");
        co_await step;
    }
}

engine::Routine PreloadSceneController::Preloading() {
    GDDUserData* user = GameDataUtility::GetUserData();
    // Missing user data counts as never asked, so the question still appears, though
    // OnSubmitPrivacyPolicy then has nothing to store the answer in.
    const int32_t version = user ? user->ConsentPrivacyPolicyVersion() : GameDef::InvalidPrivacyPolicyVersion;
    if (version == GameDef::InvalidPrivacyPolicyVersion) {
        engine::Routine confirm = ConfirmPrivacyPolicy();
        co_await confirm;
    } else if (version != SerializeGameDef::PrivacyPolicyVersion()) {
        engine::Routine confirm = ConfirmPrivacyPolicyUpdate();
        co_await confirm;
    }

    FirebaseController* firebase = FirebaseController::Instance();
    if (firebase) {
        firebase->Initialize(false);
    } else {
        engine::Log::Error("[PreloadSceneController] no FirebaseController in the loaded scenes");
    }

    const engine::UnscaledTimeLimit initializeLimit(FirebaseInitializeWaitTime);
    const engine::NextFrame nextFrame;
    // Polls once per frame. With no controller the first pass leaves at once, so only a present
    // but not yet enabled service costs waiting time.
    for (;;) {
        firebase = FirebaseController::Instance();
        if (initializeLimit.Passed() || !firebase || firebase->IsFirebaseEnable()) break;
        co_await nextFrame;
    }

    firebase = FirebaseController::Instance();
    if (!firebase || !firebase->IsFirebaseEnable()) {
        const platform::DependencyStatus status =
            firebase ? firebase->DependencyStatus() : platform::DependencyStatus::UnavailableOther;
        engine::Log::Info("[PreloadSceneController] Firebase初期化に失敗。無効で起動します:status:{0}",
                          platform::DependencyStatusName(status));
    } else {
        platform::ServiceTask<void> fetch = firebase->FetchRemoteConfig();
        // A fetch that never completes must not keep the game here.
        const engine::UnscaledTimeLimit fetchLimit(RemoteConfigFetchWaitTime);
        while (!fetch.IsCompleted() && !fetchLimit.Passed()) co_await nextFrame;
        if (!fetch.IsCompleted())
            engine::Log::Info("[PreloadSceneController] remote configuration fetch still running after {0} s; going on",
                              RemoteConfigFetchWaitTime);
    }

    // Placed after the consent step, so this scene does not start the ad service while the
    // question is still open.
    InitializeAnalytics();

    engine::Until effectEnded([this] { return IsEndChangeEffectorIn(); });
    co_await effectEnded;

    const std::optional<std::string> first = GameDataUtility::GetTempGameData().firstSceneName;
    if (!first || first->empty()) {
        engine::Log::Error("[PreloadSceneController] no first scene was stored by the boot; staying in Preload");
        co_return;
    }
    engine::Routine change = SceneRequest::ChangeWhenFree(*first);
    co_await change;
}

engine::Routine PreloadSceneController::ConfirmPrivacyPolicy() {
    engine::Routine confirm = ConfirmWith(_PrivacyPolicyWin.Get(), "_PrivacyPolicyWin");
    co_await confirm;
}

engine::Routine PreloadSceneController::ConfirmPrivacyPolicyUpdate() {
    engine::Routine confirm =
        ConfirmWith(_PrivacyPolicyUpdateNotificationWin.Get(), "_PrivacyPolicyUpdateNotificationWin");
    co_await confirm;
}

// Opens the window and suspends until it is closed. OK only triggers the store; the closing is
// what lets the preload continue, so a window closed without OK continues it too.
engine::Routine PreloadSceneController::ConfirmWith(Window* window, const char* field) {
    if (!window) {
        // Without the window the preload goes on storing nothing; the question comes again at
        // the next start.
        engine::Log::Error("[PreloadSceneController] no consent window in the scene data: {0}", field);
        co_return;
    }
    // The listener may be called after this controller is gone; the Ref can be tested for that,
    // where a captured this would dangle.
    engine::Ref<PreloadSceneController> self(this);
    window->OnOKListener += [self](Window* win) {
        if (self) self->OnSubmitPrivacyPolicy(win);
    };
    window->Open(false);
    engine::Ref<Window> watched(window);
    // A destroyed window counts as closed, otherwise the preload would wait for ever.
    engine::Until closed([watched] { return !watched || watched->IsClose(); });
    co_await closed;
}

void PreloadSceneController::OnSubmitPrivacyPolicy(Window*) {
    GDDUserData* user = GameDataUtility::GetUserData();
    if (!user) {
        engine::Log::Error("[PreloadSceneController] no user data; the consent is not stored");
        return;
    }
    user->UpdateConsentPrivacyPolicyVersion();
    // A save or load that still runs is waited for; the consent is not dropped.
    engine::Routines::Run(SaveWhenFree());
}

// User data that vanishes during the wait ends it, and then nothing is saved. The routine is
// static and uses no member of the controller.
engine::Routine PreloadSceneController::SaveWhenFree() {
    engine::While busy([] {
        GDDUserData* u = GameDataUtility::GetUserData();
        return u && u->IsRunning();
    });
    co_await busy;
    if (GDDUserData* user = GameDataUtility::GetUserData()) user->Save();
}

namespace {

// The consent handler added to the ad controller (one per world, whichever preload added it).
struct ConsentHandler final : engine::WorldService {
    TavikLib::Callback<>::HandlerId id = 0;
};

}  // namespace

void PreloadSceneController::InitializeAnalytics() {
    AppLovinMaxController* ads = AppLovinMaxController::Instance();
    if (!ads) {
        engine::Log::Error("[PreloadSceneController] no AppLovinMaxController in the loaded scenes");
        return;
    }
    // The id lives in the world, not in this controller, so a later preload can remove the handler
    // an earlier one added. Without the removal each visit to the scene would add another call of
    // ApplyTrackingChoice.
    TavikLib::Callback<>::HandlerId& handler = engine::World::CurrentService<ConsentHandler>()->id;
    ads->OnInitializedListener.Remove(handler);
    handler = ads->OnInitializedListener.Add(&PreloadSceneController::ApplyTrackingChoice);
    // Last, so that a ready notification raised during this call already finds the handler.
    ads->Initialize();
}

// Works on its own lookups only, so it can run without the controller that registered it. An
// absent service is skipped without holding up the others; without user data none of them is
// touched.
void PreloadSceneController::ApplyTrackingChoice() {
    GDDUserData* user = GameDataUtility::GetUserData();
    if (!user) {
        engine::Log::Error("[PreloadSceneController] no user data; tracking stays off");
        return;
    }
    const bool tracking = user->IsTrackingEnable();
    if (AdjustController* adjust = AdjustController::Instance()) {
        // Attribution is started only when tracking is allowed; otherwise it is just switched off.
        if (tracking) {
            adjust->StartAdjust();
            adjust->SetAdjustEnable(true);
        } else {
            adjust->SetAdjustEnable(false);
        }
    }
    if (FirebaseController* firebase = FirebaseController::Instance()) firebase->SetAnalyticsCollectionEnable(tracking);
    if (AppLovinMaxController* ads = AppLovinMaxController::Instance())
        ads->SetDoNotSell(user->IsDoNotSellMyInformation());
}

}  // namespace Game

namespace Game {

void RegisterPreloadComponents(engine::ComponentRegistry& registry) {
    registry.Add<PreloadSceneController>("PreloadSceneController")
        .Field("_PrivacyPolicyWin", &PreloadSceneController::_PrivacyPolicyWin)
        .Field("_PrivacyPolicyUpdateNotificationWin", &PreloadSceneController::_PrivacyPolicyUpdateNotificationWin)
        .Field("_NowLoadingText", &PreloadSceneController::_NowLoadingText);
}

}  // namespace Game
