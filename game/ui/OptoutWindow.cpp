#include "game/ui/OptoutWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/GameDataUtility.h"
#include "game/services/AdjustController.h"
#include "game/services/AppLovinMaxController.h"

namespace Game {

void OptoutWindow::OnAwake() {
    engine::Toggle* toggle = m_confirmToggle.Get();
    if (!toggle) {
        engine::Log::Error("[OptoutWindow] _ConfirmToggle is not set: the opt-out cannot be chosen");
        return;
    }
    engine::Ref<OptoutWindow> self(this);
    toggle->onValueChanged.AddListener([self](const engine::MethodArg& arg) {
        const bool* on = std::get_if<bool>(&arg);
        if (OptoutWindow* w = self.Get()) w->OnConfirmToggle(on && *on);
    });
}

void OptoutWindow::OnPreOpen() {
    const GDDUserData* user = GameDataUtility::GetUserData();
    if (!user) engine::Log::Error("[OptoutWindow] no user data: the stored choice cannot be shown");
    UpdateOptoutView(user && user->IsDoNotSellMyInformation());
}

void OptoutWindow::UpdateOptoutView(bool _isOptOut) {
    engine::Toggle* toggle = m_confirmToggle.Get();
    if (!toggle) return;
    if (engine::GameObject* check = toggle->gameObject().Find(kCheckImageName)) check->SetActive(_isOptOut);
    toggle->SetInteractable(!_isOptOut);
}

void OptoutWindow::OnConfirmToggle(bool) {
    // The toggle can change only while the user has not opted out, so any change opts out.
    if (GDDUserData* user = GameDataUtility::GetUserData()) {
        user->SetTrackingEnable(false);
        user->SetDoNotSellMyInformation(true);
        user->Save();
    } else {
        engine::Log::Error("[OptoutWindow] no user data: the opt-out is not saved");
    }
    // The services follow whether or not the save worked.
    if (AppLovinMaxController* ads = AppLovinMaxController::Instance()) {
        ads->SetDoNotSell(true);
    } else {
        engine::Log::Warn("[OptoutWindow] no AppLovinMaxController: the ads do not hear of the opt-out");
    }
    if (AdjustController* adjust = AdjustController::Instance()) {
        adjust->GDPR_ForgetMe();
        adjust->SetAdjustEnable(false);
    } else {
        engine::Log::Warn("[OptoutWindow] no AdjustController: attribution does not hear of the opt-out");
    }
    for (const auto& child : gameObject().children())
        if (child->name() == kSuccessTextName) {
            child->SetActive(true);
            break;
        }
    UpdateOptoutView(true);
}

}  // namespace Game
