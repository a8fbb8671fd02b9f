/*
 * Walks from an object up through its parents and folds each enabled group it meets into one state
 * that starts opaque, interactable and blocking.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

GroupState GroupStateOf(const GameObject& object) {
    GroupState state;
    for (const GameObject* g = &object; g; g = g->parent()) {
        bool stop = false;
        for (const auto& c : g->components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->enabled() || group->IsDestroyRequested()) continue;
            state.alpha *= group->alpha();
            state.interactable = state.interactable && group->interactable();
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
            // Acted on only after this object's remaining components, so groups beside this one
            // still count before the walk ends.
            stop = stop || group->ignoreParentGroups();
        }
        if (stop) break;
    }
    return state;
}

}  // namespace engine
