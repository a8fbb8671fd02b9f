#pragma once
// Toggle: a selectable with an on state. A click while interactable flips it; every change of
// the state through SetIsOn runs the value-changed listeners with the new state (a bool). The
// graphic that shows "on" is enabled exactly while the toggle is on.

#include "engine/data/DataEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle final : public Selectable {
public:
    Toggle() = default;

    // Listeners get the new state as a bool argument.
    DataEvent onValueChanged;

    bool IsOn() const { return m_isOn; }
    // Changes the state; the listeners run when it changed.
    void SetIsOn(bool on);
    // Changes the state without running the listeners.
    void SetIsOnWithoutNotify(bool on);

    Graphic* graphic() const { return m_graphic.Get(); }
    void SetGraphic(Graphic* graphic) {
        m_graphic = graphic;
        ShowState();
    }

    void OnPointerClick(const PointerEvent&) override;

    std::unique_ptr<Component> Clone() const override { return CloneAs<Toggle>(); }

protected:
    void Awake() override;

private:
    friend void RegisterUiComponents(ComponentRegistry& registry);

    void ShowState();

    bool m_isOn = false;
    Ref<Graphic> m_graphic;
};

}  // namespace engine
