#pragma once
// CanvasGroup: a UI group over an object and its children. Its alpha multiplies down the tree
// with the alphas of the groups above it; `interactable` false makes every selectable below it
// unusable; `blocksRaycasts` false lets pointers pass through every graphic below it. With
// `ignoreParentGroups` the groups above it no longer count.

#include "engine/core/Behaviour.h"

namespace engine {

class ComponentRegistry;
void RegisterUiComponents(ComponentRegistry& registry);

class CanvasGroup final : public Behaviour {
public:
    CanvasGroup() : Behaviour(FrameHooks::None) {}

    float alpha() const { return m_alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha) { m_alpha = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha; }
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool on) { m_interactable = on; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_blocksRaycasts = on; }
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { m_ignoreParentGroups = on; }

    std::unique_ptr<Component> Clone() const override { return CloneAs<CanvasGroup>(); }

private:
    friend void RegisterUiComponents(ComponentRegistry& registry);

    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

// What the enabled groups from `object` up to its canvas say, multiplied and combined.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
class GameObject;
GroupState GroupStateOf(const GameObject& object);

}  // namespace engine
