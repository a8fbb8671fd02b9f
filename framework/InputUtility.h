#pragma once
// Touch queries over the engine's input of the current frame.
//
// On a computer the mouse's primary button acts as finger 0 (as phone engines do when a game
// runs on a desktop): while it is held, and in the frame it is released, GetTouchPos(0) is the
// mouse position and it counts as a touch.
//
// Gameplay steers through IsPointerHeld / GetPointerPos: a press that began on an interactable
// UI element (a button, a toggle, a pointer trigger) belongs to the UI and is not seen there,
// so the settings gear never starts or steers the run.

#include <glm/vec2.hpp>

namespace TavikLib::InputUtility {

// (0, 0) when no finger touches the screen (and the mouse's button is not down); else the
// screen position of touch `buttonNumber` (callers pass an index below the touch count).
glm::vec2 GetTouchPos(int buttonNumber);

// True when at least one touch is on the screen (or the mouse's button is held).
bool IsAnyTouchOn();

// The primary pointer (a finger or the mouse's button) is held, and its press did not begin
// on an interactable UI element.
bool IsPointerHeld();
// The pointer's screen position this frame (also while nothing is held).
glm::vec2 GetPointerPos();

}  // namespace TavikLib::InputUtility
