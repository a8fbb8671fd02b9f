/*
 * Freezes a run by walking its object tree and listing what it switched off, so that resuming
 * works from that list and the saved time scale alone.
 */
#include "game/flow/RunPause.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Game {

namespace {

void DisableTree(engine::GameObject& node, std::vector<engine::Ref<engine::Behaviour>>& out) {
    for (const auto& component : node.components()) {
        auto* behaviour = dynamic_cast<engine::Behaviour*>(component.get());
        // Behaviours that are already off stay out of the list; otherwise Resume would switch on
        // ones that were disabled before the pause.
        if (!behaviour || !behaviour->enabled()) continue;
        behaviour->SetEnabled(false);
        out.emplace_back(behaviour);
    }
    for (const auto& child : node.children()) DisableTree(*child, out);
}

}  // namespace

void RunPause::Pause(engine::GameObject* runRoot) {
    if (m_paused) return;
    m_paused = true;
    m_timeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    if (runRoot) DisableTree(*runRoot, m_disabled);
}

void RunPause::Resume() {
    if (!m_paused) return;
    m_paused = false;
    engine::Time::SetTimeScale(m_timeScale);
    // Each entry is tested first because a behaviour may be destroyed during the pause.
    for (const engine::Ref<engine::Behaviour>& b : m_disabled)
        if (b) b->SetEnabled(true);
    m_disabled.clear();
}

}  // namespace Game
