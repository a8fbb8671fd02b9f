#pragma once
// RectTransform: the layout rectangle of a UI element inside its parent's rectangle, in
// reference pixels with +x right and +y up. Anchors are fractions of the parent (0,0 bottom
// left, 1,1 top right). The pivot (fractions of the element's own size) is the point that
// `anchoredPosition` places relative to the anchors' reference point; `sizeDelta` is the size
// beyond the anchors' span (the whole size when both anchors meet). Full-screen stretch (the
// default) is anchors (0,0)-(1,1) with a zero size delta.
//
// The object's Transform adds to that: its local x and y move the rectangle, its local x and y
// scale scale it about the pivot. Tweening a knob's local x slides it, as UI code expects.

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.0f, 0.0f};
    glm::vec2 anchorMax{1.0f, 1.0f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{0.0f, 0.0f};
    glm::vec2 pivot{0.5f, 0.5f};

    // Fills the parent.
    void SetStretch() {
        anchorMin = {0.0f, 0.0f};
        anchorMax = {1.0f, 1.0f};
        anchoredPosition = sizeDelta = {0.0f, 0.0f};
    }
    // A fixed `size` centred on one anchor point of the parent, moved by `position`.
    void SetFixed(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& position = {0.0f, 0.0f}) {
        anchorMin = anchorMax = anchor;
        pivot = {0.5f, 0.5f};
        sizeDelta = size;
        anchoredPosition = position;
    }
    // Places the rectangle's corners at `offsetMin` / `offsetMax` from the lower left / upper
    // right anchors.
    void SetOffsets(const glm::vec2& offsetMin, const glm::vec2& offsetMax) {
        sizeDelta = offsetMax - offsetMin;
        anchoredPosition = offsetMin + sizeDelta * pivot;
    }
    // The rectangle inside `parent` from the anchors, pivot, position and size alone.
    UiRect Resolve(const UiRect& parent) const {
        const glm::vec2 span = parent.size();
        const glm::vec2 aMin = parent.min + anchorMin * span;
        const glm::vec2 aMax = parent.min + anchorMax * span;
        const glm::vec2 size = (aMax - aMin) + sizeDelta;
        const glm::vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition;
        const glm::vec2 min = pivotAt - size * pivot;
        return {min, min + size};
    }
    // Resolve, then the object's local position and scale applied.
    UiRect ResolveWithTransform(const UiRect& parent) const;
    // The rectangle inside `root` through the RectTransforms of the parents (those without one
    // take their parent's rectangle), each with its transform applied.
    UiRect WorldRect(const UiRect& root) const;

    std::unique_ptr<Component> Clone() const override { return CloneAs<RectTransform>(); }
};

}  // namespace engine
