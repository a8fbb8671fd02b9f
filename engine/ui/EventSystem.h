#pragma once
// EventSystem: switches on pointer handling for the UI. While one is enabled on an active
// object, the UiSystem turns each frame's input into pointer down, up and click on the topmost
// UI element under the pointer (right after the physics step, before Start and Update), so
// gameplay code can ask, in its Update, whether a press belongs to the UI.

#include "engine/core/Behaviour.h"

namespace engine {

class EventSystem final : public Behaviour {
public:
    EventSystem() : Behaviour(FrameHooks::None) {}
    EventSystem(const EventSystem& other) : Behaviour(other) {}
    ~EventSystem() override;

    // True while some press of this frame (held, or released this frame) began on a UI element
    // that claims it, or on one of its parents that does (an interactable control, a pointer trigger, an
    // open window); gameplay ignores such presses.
    static bool IsPressOwnedByUi();
    // The same for one pointer (finger id, -1 for the mouse).
    static bool IsPointerOwnedByUi(int pointerId);

    std::unique_ptr<Component> Clone() const override { return CloneAs<EventSystem>(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_listed = false;
};

}  // namespace engine
