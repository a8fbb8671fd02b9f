/*
 * Flips an on/off state on a click and shows it by enabling or disabling a graphic.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/UiSystem.h"

namespace engine {

void Toggle::Awake() {
    Selectable::Awake();
    ShowState();
}

void Toggle::SetIsOn(bool on) {
    // Setting the current value again stops here, so listeners hear only of changes.
    if (on == m_isOn) return;
    m_isOn = on;
    ShowState();
    // Runs last, so listeners see the new state and graphic.
    onValueChanged.Invoke(MethodArg(on));
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_isOn = on;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    if (const UiSystem* ui = UiSystem::Current()) ui->NotifyPress(gameObject());
    SetIsOn(!m_isOn);
}

void Toggle::ShowState() {
    if (Graphic* g = m_graphic.Get()) g->SetEnabled(m_isOn);
}

}  // namespace engine
