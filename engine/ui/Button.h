#pragma once
// Button: a selectable that runs its click listeners when a pointer goes down and up on it
// while it is interactable.

#include "engine/data/DataEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable {
public:
    Button() = default;

    // Scene-data listeners and code listeners (DataEvent).
    DataEvent onClick;

    void OnPointerClick(const PointerEvent&) override;
    // What a click does: the listeners run when the button is interactable.
    void Press();

    std::unique_ptr<Component> Clone() const override { return CloneAs<Button>(); }
};

}  // namespace engine
