#include "framework/InputUtility.h"

#include "engine/core/Input.h"

namespace TavikLib {

glm::vec2 InputUtility::GetTouchPos(int buttonNumber) {
    if (engine::Input::touchCount() == 0) return glm::vec2(0.0f, 0.0f);
    return engine::Input::GetTouch(buttonNumber).position;
}

bool InputUtility::IsAnyTouchOn() {
    return engine::Input::touchCount() > 0;
}

}  // namespace TavikLib
