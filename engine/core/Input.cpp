/*
 * Serves input queries from the current world's snapshot and folds touches into the pointer and
 * primary button when a new one is taken.
 */
#include "engine/core/Input.h"

#include "engine/core/World.h"

namespace engine {

const InputFrame& Input::State() {
    static const InputFrame kNoWorld;
    const World* world = World::Current();
    return world ? world->m_input : kNoWorld;
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) return Touch{};
    return State().current.touches[size_t(index)];
}

void Input::Snapshot(InputFrame& frame, InputState state) {
    // Must precede the overwrite of current: button down and up compare the two.
    frame.previousButton = frame.current.primaryButton;
    bool anyTouchHeld = false;
    for (const Touch& t : state.touches) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        // First held touch wins; a second finger never moves the pointer.
        if (!anyTouchHeld) state.pointerPosition = t.position;
        anyTouchHeld = true;
    }
    state.primaryButton = state.primaryButton || anyTouchHeld;
    frame.current = std::move(state);
}

}  // namespace engine
