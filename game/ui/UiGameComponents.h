#pragma once
// Scene-data registration of the game's windows and controls:
//   "Window" and every window: "_WinCanvasGroup", "_OKButton", "_CancelButton", "_ContentText",
//                              "_OpenTime", "_CloseTime" (seconds)
//   "PrivacyPolicyWindow":     + "_ConfirmToggle" (SlideToggle), "_AppNameText", "_MainText"
//   "PrivacyPolicyUpdateNotificationWindow": + "_ConfirmToggle" (SlideToggle)
//   "OptoutWindow":            + "_ConfirmToggle" (Toggle)
//   "SlideToggle":             "_IsEnable", "_BgToggle", "_ButtonImage", "_MoveAnimeTime", "_MoveWidth"
//   "StartTapSwipeGuide":      "_GuideBarObj", "_GuideFingerObj", "_FingerAnimeLoopTime", "_MoveWidth"

namespace engine {
class ComponentRegistry;
}

namespace Game {

void RegisterUiGameComponents(engine::ComponentRegistry& registry);

}  // namespace Game
