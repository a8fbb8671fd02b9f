#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

#include <vector>

namespace engine {

UiRect RectTransform::WorldRect(const UiRect& root) const {
    // Outermost first.
    std::vector<const RectTransform*> chain;
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (const auto* r = g->GetComponent<RectTransform>()) chain.push_back(r);
    UiRect rect = root;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = (*it)->Resolve(rect);
    return rect;
}

}  // namespace engine
