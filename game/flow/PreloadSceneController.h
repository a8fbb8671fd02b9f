#pragma once
// PreloadSceneController: the controller of the "Preload" scene. While the "Now Loading" caption
// animates it asks for consent to the privacy policy when the stored version is -1 or differs
// from the current one, starts the analytics service (waiting for it at most 2 s) and fetches the
// remote configuration (at most 5 s), hooks the consent handler to the ad controller, starts the
// ad service and changes to the first game scene. The consent handler runs whenever the ad
// service reports ready (possibly after this scene is gone) and applies the stored tracking
// choice to attribution, analytics and ads.

#include "engine/core/Ref.h"
#include "engine/ui/RichTextLabel.h"
#include "framework/Callback.h"
#include "framework/SceneController.h"
#include "game/ui/PrivacyPolicyWindow.h"

#include <cstdint>
#include <string>

namespace engine {
class ComponentRegistry;
}

namespace Game {

void RegisterPreloadComponents(engine::ComponentRegistry& registry);

class PreloadSceneController : public TavikLib::SceneController {
public:
    static constexpr int32_t LoadingTextDotNum = 3;
    static constexpr float LoadingTextAnimeDotInterval = 0.3f;
    static constexpr float FirebaseInitializeWaitTime = 2.0f;
    // The longest wait for a remote-configuration fetch that does not complete.
    static constexpr float RemoteConfigFetchWaitTime = 5.0f;

    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<PreloadSceneController>(); }

    // The caption's current text ("Now Loading" with 0 to 3 dots).
    const std::string& NowLoadingText() const { return m_run->nowLoadingText; }

    // OK in either consent window: the stored version becomes the current one and is saved (as
    // soon as the save file is free).
    void OnSubmitPrivacyPolicy(Window* win);

    // The consent handler: applies the stored tracking choice to attribution, analytics and the
    // ads' do-not-sell flag. Runs on the ad service's ready notification.
    static void ApplyTrackingChoice();

protected:
    void OnInitialize() override;
    void OnBuild() override;

private:
    friend void RegisterPreloadComponents(engine::ComponentRegistry& registry);

    engine::Routine NowLoadingAnimeCoroutine();
    engine::Routine ConfirmWith(Window* window, const char* field);
    static engine::Routine SaveWhenFree();
    engine::Routine Preloading();
    engine::Routine ConfirmPrivacyPolicy();
    engine::Routine ConfirmPrivacyPolicyUpdate();
    void InitializeAnalytics();
    void SetCaption(std::string text);

    engine::Ref<PrivacyPolicyWindow> _PrivacyPolicyWin;
    engine::Ref<PrivacyPolicyUpdateNotificationWindow> _PrivacyPolicyUpdateNotificationWin;
    engine::Ref<engine::RichTextLabel> _NowLoadingText;
    struct Runtime {
        std::string nowLoadingText;
    };
    engine::RuntimeState<Runtime> m_run;
};

}  // namespace Game
