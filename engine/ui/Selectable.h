#pragma once
// Selectable: the base of UI controls (Button, Toggle). It is usable while `interactable` is on
// and every UI group above it is interactable; then presses on it belong to the UI. It tints
// its target graphic: normal, pressed while a pointer is down on it, disabled while unusable.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvent.h"

#include <glm/glm.hpp>

namespace engine {

class ComponentRegistry;
void RegisterUiComponents(ComponentRegistry& registry);

class Selectable : public Behaviour, public PointerTarget {
public:
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool on) { m_interactable = on; }
    // Interactable, enabled on an active object, and every group above lets it be used.
    bool IsInteractable() const;
    bool IsPressed() const { return m_pressed; }

    Graphic* targetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { m_targetGraphic = graphic; }
    // The colour factor for the target graphic in the current state.
    glm::vec4 Tint() const;
    // The same, with what the UI groups above say already known.
    glm::vec4 Tint(bool groupsInteractable) const;

    uint8_t WantedPointerEvents() const override { return kPointerDown | kPointerUp | kPointerClick; }
    bool ClaimsPointer() const override { return IsInteractable(); }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;

protected:
    Selectable() : Behaviour(FrameHooks::None) {}
    Selectable(const Selectable& other);

    void Awake() override;
    void OnDisable() override { m_pressed = false; }

private:
    friend void RegisterUiComponents(ComponentRegistry& registry);

    bool m_interactable = true;
    Ref<Graphic> m_targetGraphic;
    glm::vec4 m_normalColor{1.0f};
    glm::vec4 m_pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 m_disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool m_pressed = false;
};

}  // namespace engine
