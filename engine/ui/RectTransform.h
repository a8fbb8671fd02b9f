#pragma once
// RectTransform: the layout rectangle of a UI element inside its parent's rectangle, in UI
// units with +x right and +y up. Anchors are fractions of the parent (0,0 bottom left, 1,1 top
// right); offsets move the rectangle's corners away from the anchors. Full-screen stretch
// (the default) is anchors (0,0)-(1,1) with zero offsets.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.0f, 0.0f};
    glm::vec2 anchorMax{1.0f, 1.0f};
    glm::vec2 offsetMin{0.0f, 0.0f};
    glm::vec2 offsetMax{0.0f, 0.0f};

    // Fills the parent.
    void SetStretch() {
        anchorMin = {0.0f, 0.0f};
        anchorMax = {1.0f, 1.0f};
        offsetMin = offsetMax = {0.0f, 0.0f};
    }
    // A fixed `size` centred on one anchor point of the parent, moved by `position`.
    void SetFixed(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& position = {0.0f, 0.0f}) {
        anchorMin = anchorMax = anchor;
        offsetMin = position - size * 0.5f;
        offsetMax = position + size * 0.5f;
    }
    // The rectangle inside `parent`.
    UiRect Resolve(const UiRect& parent) const {
        const glm::vec2 size = parent.size();
        return {parent.min + anchorMin * size + offsetMin, parent.min + anchorMax * size + offsetMax};
    }
    // The rectangle inside `root` through the RectTransforms of the parents (those without one
    // take their parent's rectangle).
    UiRect WorldRect(const UiRect& root) const;

    std::unique_ptr<Component> Clone() const override { return CloneAs<RectTransform>(); }
};

}  // namespace engine
