#include "game/ui/OptoutWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/GameDataUtility.h"
#include "game/services/TrackingOptOut.h"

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
    // The toggle can change only while the user has not opted out, so any change opts out. The
    // choice is stored as soon as the save file is free and every service hears of it at once;
    // the success text shows once the choice is stored.
    engine::Ref<OptoutWindow> self(this);
    TrackingOptOut::Apply([self] {
        if (!self) return;
        for (const auto& child : self->gameObject().children())
            if (child->name() == kSuccessTextName) {
                child->SetActive(true);
                break;
            }
    });
    UpdateOptoutView(true);
}

}  // namespace Game
