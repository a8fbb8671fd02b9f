/*
 * Stateless queries over the engine's current input, in which real touches take precedence over
 * the mouse in GetTouchPos.
 */
#include "framework/InputUtility.h"

#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"

namespace TavikLib {

glm::vec2 InputUtility::GetTouchPos(int buttonNumber) {
    if (engine::Input::touchCount() > 0) return engine::Input::GetTouch(buttonNumber).position;
    // The release frame counts too, so a caller reading the position on button-up gets the mouse
    // point instead of (0, 0).
    const bool mouseAsFinger = engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonUp(0);
    if (buttonNumber == 0 && mouseAsFinger) return engine::Input::mousePosition();
    return glm::vec2(0.0f, 0.0f);
}

bool InputUtility::IsAnyTouchOn() {
    return engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0);
}

bool InputUtility::IsPointerHeld() {
    return engine::Input::GetMouseButton(0) && !engine::EventSystem::IsPressOwnedByUi();
}

glm::vec2 InputUtility::GetPointerPos() {
    return engine::Input::mousePosition();
}

}  // namespace TavikLib
