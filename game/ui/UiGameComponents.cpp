/*
 * Tells the component registry which scene-data keys fill which members of the game's UI
 * components. Each Add names a component type and each Field ties a key to a member, with
 * CheckTime attached to the durations. The keys are the contract with the scene data: a member can
 * be renamed freely, but a changed key no longer matches data already written with it.
 */
#include "game/ui/UiGameComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/OptoutWindow.h"
#include "game/ui/PrivacyPolicyWindow.h"
#include "game/ui/RunHud.h"
#include "game/ui/SlideToggle.h"
#include "game/ui/SoundSettingsPanel.h"
#include "game/ui/StartTapSwipeGuide.h"
#include "game/ui/Window.h"

#include <string>

namespace Game {
namespace {

// Both limits are allowed: 0 and 60 pass, while -0.1 and 60.5 get the message. NaN gets it too,
// because it fails both comparisons.
std::string CheckTime(float seconds) {
    return seconds >= 0.0f && seconds <= 60.0f ? "" : "must be between 0 and 60 seconds";
}

}  // namespace

// The fields are private members, so a component registered here has to declare this function a
// friend, as Window and RunHud do. A new component needs the same declaration.
void RegisterUiGameComponents(engine::ComponentRegistry& registry) {
    registry.Add<Window>("Window")
        .Field("_WinCanvasGroup", &Window::m_winCanvasGroup)
        .Field("_OKButton", &Window::m_okButton)
        .Field("_CancelButton", &Window::m_cancelButton)
        .Field("_ContentText", &Window::m_contentText)
        .Field("_OpenTime", &Window::m_openTime, CheckTime)
        .Field("_CloseTime", &Window::m_closeTime, CheckTime);
    // Base<Window>() ties the type to Window's registration above, so only the fields this window
    // adds are listed.
    registry.Add<PrivacyPolicyWindow>("PrivacyPolicyWindow")
        .Base<Window>()
        .Field("_ConfirmToggle", &PrivacyPolicyWindow::m_confirmToggle)
        .Field("_AppNameText", &PrivacyPolicyWindow::m_appNameText)
        .Field("_MainText", &PrivacyPolicyWindow::m_mainText);
    registry.Add<PrivacyPolicyUpdateNotificationWindow>("PrivacyPolicyUpdateNotificationWindow")
        .Base<Window>()
        .Field("_ConfirmToggle", &PrivacyPolicyUpdateNotificationWindow::m_confirmToggle);
    registry.Add<OptoutWindow>("OptoutWindow").Base<Window>().Field("_ConfirmToggle", &OptoutWindow::m_confirmToggle);
    // _MoveWidth has no check, since zero or less is a valid setting that selects the background's
    // width.
    registry.Add<SlideToggle>("SlideToggle")
        .Field("_IsEnable", &SlideToggle::m_isEnable)
        .Field("_BgToggle", &SlideToggle::m_bgToggle)
        .Field("_ButtonImage", &SlideToggle::m_buttonImage)
        .Field("_MoveAnimeTime", &SlideToggle::m_moveAnimeTime, CheckTime)
        .Field("_MoveWidth", &SlideToggle::m_moveWidth);
    registry.Add<SoundSettingsPanel>("SoundSettingsPanel")
        .Field("_SoundToggle", &SoundSettingsPanel::m_soundToggle)
        .Field("_VibrationToggle", &SoundSettingsPanel::m_vibrationToggle);
    // The time limit applies to the whole loop, so one leg of the finger lasts 30 seconds at most.
    registry.Add<StartTapSwipeGuide>("StartTapSwipeGuide")
        .Field("_GuideBarObj", &StartTapSwipeGuide::m_guideBarObj)
        .Field("_GuideFingerObj", &StartTapSwipeGuide::m_guideFingerObj)
        .Field("_FingerAnimeLoopTime", &StartTapSwipeGuide::m_fingerAnimeLoopTime, CheckTime)
        .Field("_MoveWidth", &StartTapSwipeGuide::m_moveWidth);
    // _PunchScale is a factor and not a duration, so unlike the two times after it, it has no
    // CheckTime.
    registry.Add<RunHud>("RunHud")
        .Field("_HudGroup", &RunHud::m_group)
        .Field("_StageText", &RunHud::m_stageText)
        .Field("_ProgressFill", &RunHud::m_progressFill)
        .Field("_CupCounter", &RunHud::m_cupCounter)
        .Field("_CupText", &RunHud::m_cupText)
        .Field("_PunchScale", &RunHud::m_punchScale)
        .Field("_PunchTime", &RunHud::m_punchTime, CheckTime)
        .Field("_FadeTime", &RunHud::m_fadeTime, CheckTime);
}

}  // namespace Game
