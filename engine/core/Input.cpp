/*
 * Keeps the current frame's input and the previous button state, whose difference gives presses
 * and releases.
 */
#include "engine/core/Input.h"

#include "engine/core/Log.h"

namespace engine {

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) return Touch{};
    return s_current.touches[size_t(index)];
}

void Input::Snapshot(InputState state) {
    s_previousButton = s_current.primaryButton;
    bool anyTouchHeld = false;
    for (const Touch& t : state.touches) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        // The first touch still held sets the pointer; further ones only keep the button down.
        if (!anyTouchHeld) state.pointerPosition = t.position;
        anyTouchHeld = true;
    }
    state.primaryButton = state.primaryButton || anyTouchHeld;
    s_current = std::move(state);
}

void Input::Reset() {
    s_current = InputState{};
    s_previousButton = false;
}

}  // namespace engine
