/*
 * Turns a pointer click into a press: the current UiSystem, if any, hears of it before the
 * listeners.
 */
#include "engine/ui/Button.h"

#include "engine/ui/UiSystem.h"

namespace engine {

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    if (const UiSystem* ui = UiSystem::Current()) ui->NotifyPress(gameObject());
    onClick.Invoke();
}

}  // namespace engine
