/*
 * Ties the OK button of two consent windows to their confirmation switch and puts the product name
 * into the first window's texts. On waking, each window subscribes to its switch. A user change of
 * the switch then calls the window's OnConfirmToggle, which copies the switch's state to the
 * button.
 */
#include "game/ui/PrivacyPolicyWindow.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/TextTagReplace.h"

namespace Game {
namespace {

// Hooks `onToggle` to the switch's listener; one error line when the switch is missing.
template <typename W>
void HookConfirmToggle(W& window, SlideToggle* toggle, const char* name) {
    if (!toggle) {
        engine::Log::Error("[{0}] _ConfirmToggle is not set: OK stays as the scene data left it", name);
        return;
    }
    // The listener looks the window up through a Ref on each call and does nothing when that gives
    // null, so it holds no raw pointer to the window.
    engine::Ref<W> self(&window);
    toggle->OnChangeValueListener += [self] {
        if (W* w = self.Get()) w->OnConfirmToggle();
    };
}

// With either part missing the button is left as it is.
void GateOk(engine::Button* ok, const SlideToggle* toggle) {
    if (ok && toggle) ok->SetInteractable(toggle->IsEnable());
}

}  // namespace

void PrivacyPolicyWindow::OnAwake() {
    SetEvents();
    TextTagReplace replace;
    replace.AddReplaceTag(kAppNameTag, engine::Application::productName());
    if (engine::TextLabel* title = m_appNameText.Get()) replace.Replace(*title);
    if (engine::RichTextLabel* text = m_mainText.Get()) replace.Replace(*text);
}

void PrivacyPolicyWindow::SetEvents() {
    HookConfirmToggle(*this, m_confirmToggle.Get(), "PrivacyPolicyWindow");
}

void PrivacyPolicyWindow::OnConfirmToggle() {
    GateOk(okButton(), m_confirmToggle.Get());
}

void PrivacyPolicyUpdateNotificationWindow::OnAwake() {
    HookConfirmToggle(*this, m_confirmToggle.Get(), "PrivacyPolicyUpdateNotificationWindow");
}

void PrivacyPolicyUpdateNotificationWindow::OnConfirmToggle() {
    GateOk(okButton(), m_confirmToggle.Get());
}

}  // namespace Game
