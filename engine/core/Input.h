#pragma once
// Input of the current frame, snapshotted at the start of the frame. A touch also holds the
// primary button and moves the pointer, so mouse-style code works with fingers. Each world
// keeps its own snapshot; Input reads the current world's (no touch without one).

#include "engine/ports/InputSource.h"

namespace engine {

// The snapshot of one world.
struct InputFrame {
    InputState current;
    bool previousButton = false;
};

class Input {
public:
    static int touchCount() { return int(State().current.touches.size()); }
    // The touch of that index this frame; a default touch when out of range.
    static Touch GetTouch(int index);
    static glm::vec2 mousePosition() { return State().current.pointerPosition; }
    // Button 0 is the primary button; others are never held.
    static bool GetMouseButton(int button) { return button == 0 && State().current.primaryButton; }
    static bool GetMouseButtonDown(int button) {
        return button == 0 && State().current.primaryButton && !State().previousButton;
    }
    static bool GetMouseButtonUp(int button) {
        return button == 0 && !State().current.primaryButton && State().previousButton;
    }

private:
    friend class World;
    static const InputFrame& State();
    static void Snapshot(InputFrame& frame, InputState state);
};

}  // namespace engine
