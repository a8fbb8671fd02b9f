#pragma once
// Input of the current frame, snapshotted at the start of the frame. A touch also holds the
// primary button and moves the pointer, so mouse-style code works with fingers.

#include "engine/core/InputSource.h"

namespace engine {

class Input {
public:
    static int touchCount() { return int(s_current.touches.size()); }
    // The touch of that index this frame; a default touch when out of range.
    static Touch GetTouch(int index);
    static glm::vec2 mousePosition() { return s_current.pointerPosition; }
    // Button 0 is the primary button; others are never held.
    static bool GetMouseButton(int button) { return button == 0 && s_current.primaryButton; }
    static bool GetMouseButtonDown(int button) { return button == 0 && s_current.primaryButton && !s_previousButton; }
    static bool GetMouseButtonUp(int button) { return button == 0 && !s_current.primaryButton && s_previousButton; }

private:
    friend class World;
    static void Snapshot(InputState state);
    static void Reset();

    static inline InputState s_current;
    static inline bool s_previousButton = false;
};

}  // namespace engine
