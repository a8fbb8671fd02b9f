/*
 * Adds one registration to the world's UiSystem while the component is enabled and takes it back
 * on disable or destruction, with m_listed pairing each removal with an earlier add. The static
 * queries forward to the current UiSystem and answer false without one.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

EventSystem::~EventSystem() {
    if (m_listed)
        if (World* w = World::Current())
            if (auto* ui = w->FindSystem<UiSystem>()) ui->RemoveEventSystem();
}

void EventSystem::OnEnable() {
    World* w = World::Current();
    if (!w || m_listed) return;
    w->GetSystem<UiSystem>().AddEventSystem();
    m_listed = true;
}

void EventSystem::OnDisable() {
    if (!m_listed) return;
    // Cleared before the world lookup, so the destructor does not remove the registration a second
    // time.
    m_listed = false;
    if (World* w = World::Current())
        if (auto* ui = w->FindSystem<UiSystem>()) ui->RemoveEventSystem();
}

bool EventSystem::IsPressOwnedByUi() {
    const UiSystem* ui = UiSystem::Current();
    return ui && ui->IsPressOwnedByUi();
}

bool EventSystem::IsPointerOwnedByUi(int pointerId) {
    const UiSystem* ui = UiSystem::Current();
    return ui && ui->IsPointerOwnedByUi(pointerId);
}

}  // namespace engine
