#pragma once
// Touch queries over the engine's input of the current frame. There is no mouse fallback.

#include <glm/vec2.hpp>

namespace TavikLib::InputUtility {

// (0, 0) when no finger touches the screen; else the screen position of touch `buttonNumber`
// (callers pass an index below the touch count).
glm::vec2 GetTouchPos(int buttonNumber);

// True when at least one touch is on the screen.
bool IsAnyTouchOn();

}  // namespace TavikLib::InputUtility
