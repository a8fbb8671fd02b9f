/*
 * Resolves a layout rectangle and applies the object's local scale and position to it. For the
 * rectangle within a root, the RectTransforms up the parent chain are collected and resolved from
 * the outermost inwards, each result becoming the parent of the next.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <vector>

namespace engine {

UiRect RectTransform::ResolveWithTransform(const UiRect& parent) const {
    UiRect rect = Resolve(parent);
    const Transform& t = transform();
    const glm::vec2 move(t.localPosition().x, t.localPosition().y);
    const glm::vec2 scale(t.localScale().x, t.localScale().y);
    if (scale != glm::vec2(1.0f)) {
        // With x from 0 to 100, pivot 0.5 and scale 0.5, the pivot stays at 50 and the result is
        // 25 to 75.
        const glm::vec2 pivotAt = rect.min + rect.size() * pivot;
        rect.min = pivotAt + (rect.min - pivotAt) * scale;
        rect.max = pivotAt + (rect.max - pivotAt) * scale;
        // A negative scale mirrors the corners; swapping them keeps min at or below max.
        if (rect.min.x > rect.max.x) std::swap(rect.min.x, rect.max.x);
        if (rect.min.y > rect.max.y) std::swap(rect.min.y, rect.max.y);
    }
    rect.min += move;
    rect.max += move;
    return rect;
}

UiRect RectTransform::WorldRect(const UiRect& root) const {
    // Outermost first.
    std::vector<const RectTransform*> chain;
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (const auto* r = g->GetComponent<RectTransform>()) chain.push_back(r);
    UiRect rect = root;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = (*it)->ResolveWithTransform(rect);
    return rect;
}

}  // namespace engine
