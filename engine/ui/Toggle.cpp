/*
 * Holds an on state that clicks or code change, and shows it by enabling a graphic.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::Awake() {
    Selectable::Awake();
    ShowState();
}

void Toggle::SetIsOn(bool on) {
    if (on == m_isOn) return;
    // Stored and shown before the listeners run, so they see the new state.
    m_isOn = on;
    ShowState();
    onValueChanged.Invoke(MethodArg(on));
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_isOn = on;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::ShowState() {
    if (Graphic* g = m_graphic.Get()) g->SetEnabled(m_isOn);
}

}  // namespace engine
