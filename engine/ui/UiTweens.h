#pragma once
// Tweens of UI values.

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Tweens the alpha of `graphic`'s colour to `alpha` over `duration` seconds (linear unless
// SetEase says otherwise); stops quietly if the graphic is destroyed.
inline Tween FadeTo(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tweens::To<float>(
        g, [g] { return g->alpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha, duration);
}

// Tweens the whole colour.
inline Tween ColorTo(Graphic& graphic, const glm::vec4& color, float duration) {
    Graphic* g = &graphic;
    return Tweens::To<glm::vec4>(
        g, [g] { return g->color(); }, [g](const glm::vec4& c) { g->SetColor(c); }, color, duration);
}

// Tweens the alpha of a UI group to `alpha` over `duration` seconds (linear unless SetEase
// says otherwise); stops quietly if the group is destroyed.
inline Tween FadeTo(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Tweens::To<float>(
        g, [g] { return g->alpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha, duration);
}

}  // namespace engine
