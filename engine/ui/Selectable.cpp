/*
 * Turns pointer hooks and group state into a pressed flag and a tint: OnPointerDown asks
 * IsInteractable, and the Tint overloads reduce the same conditions to one of three colours.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// m_pressed is left out, so a copy made during a press starts unpressed.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other),
      PointerTarget(other),
      m_interactable(other.m_interactable),
      m_targetGraphic(other.m_targetGraphic),
      m_normalColor(other.m_normalColor),
      m_pressedColor(other.m_pressedColor),
      m_disabledColor(other.m_disabledColor) {}

void Selectable::Awake() {
    // Like most UI toolkits: without a target, the graphic on the same object.
    if (!m_targetGraphic) m_targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return m_interactable && IsActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

glm::vec4 Selectable::Tint() const {
    return Tint(GroupStateOf(gameObject()).interactable);
}

glm::vec4 Selectable::Tint(bool groupsInteractable) const {
    // Unusable is tested first, so a held control that becomes unusable shows the disabled colour.
    if (!(m_interactable && IsActiveAndEnabled() && groupsInteractable)) return m_disabledColor;
    return m_pressed ? m_pressedColor : m_normalColor;
}

void Selectable::OnPointerDown(const PointerEvent&) {
    m_pressed = IsInteractable();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    m_pressed = false;
}

}  // namespace engine
