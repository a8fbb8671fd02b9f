#pragma once
// Graphic: the base of drawn UI elements (images, text labels): a colour (RGBA, 0..1; the
// alpha is the opacity) and whether pointer hits stop at it. Enabled / disabled like every
// behaviour; a disabled graphic is neither drawn nor hit. Graphics are drawn and hit only
// inside a Canvas (see UiSystem).

#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>

namespace engine {

class ComponentRegistry;
void RegisterUiComponents(ComponentRegistry& registry);

class Graphic : public Behaviour {
public:
    const glm::vec4& color() const { return m_color; }
    void SetColor(const glm::vec4& color) { m_color = color; }
    float alpha() const { return m_color.a; }
    void SetAlpha(float alpha) { m_color.a = alpha; }

    // Pointer hits stop at this graphic (and go to its object's behaviours).
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }

protected:
    Graphic() : Behaviour(FrameHooks::None) {}
    Graphic(const Graphic&) = default;

private:
    friend void RegisterUiComponents(ComponentRegistry& registry);

    glm::vec4 m_color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_raycastTarget = true;
};

}  // namespace engine
