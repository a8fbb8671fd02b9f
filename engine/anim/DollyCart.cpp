/*
 * Moves carts along their paths once per step. Enabling a cart puts it in the system's list,
 * disabling or destroying it takes it out, and Step advances the listed carts by the frame time
 * before tidying the list.
 */
#include "engine/anim/DollyCart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

DollyCart::~DollyCart() {
    // SIZE_MAX marks a cart that is in no list, so there is nothing to remove.
    if (m_run->slot == SIZE_MAX) return;
    if (World* w = World::Current())
        if (auto* sys = w->FindSystem<DollyCartSystem>()) sys->Remove(*this);
}

void DollyCart::OnEnable() {
    World::Current()->GetSystem<DollyCartSystem>().Add(*this);
}

void DollyCart::OnDisable() {
    if (World* w = World::Current())
        if (auto* sys = w->FindSystem<DollyCartSystem>()) sys->Remove(*this);
}

void DollyCart::RemapReferences(const CloneMap& map) {
    // A path outside the cloned set is not in the map, and the clone keeps following the original.
    if (auto it = map.find(path.Get()); it != map.end()) path = static_cast<SmoothPath*>(it->second);
}

void DollyCart::Advance(double seconds) {
    const SmoothPath* p = path.Get();
    if (!p) return;
    // With position 9.5, speed 2 and 0.5 s on a path 10 long, the sum 10.5 becomes 10 when open
    // and 0.5 when looped.
    position = p->StandardizePosition(float(double(position) + double(speed) * seconds), positionUnits);
    PlaceOnPath();
}

void DollyCart::PlaceOnPath() {
    const SmoothPath* p = path.Get();
    if (!p) return;
    const float units = p->ToPathUnits(position, positionUnits);
    transform().SetPosition(p->EvaluatePosition(units));
    if (turnWithPath) {
        const glm::vec3 tangent = p->EvaluateTangent(units);
        // Without a direction of travel the cart keeps its last rotation.
        if (glm::length(tangent) > 0.0f) transform().SetRotation(LookRotation(tangent, p->transform().up()));
    }
}

void DollyCartSystem::Remove(DollyCart& c) {
    m_carts.Remove(c);
    // Compacting during Step would shift entries under its index loop, so Step does it afterwards.
    if (!m_stepping) m_carts.Compact();
}

void DollyCartSystem::Step(World&) {
    const double seconds = Time::ToSeconds(Time::deltaTicks());
    m_stepping = true;
    const size_t count = m_carts.size();
    for (size_t i = 0; i < count; ++i)
        if (DollyCart* c = m_carts[i]) c->Advance(seconds);
    m_stepping = false;
    m_carts.Compact();
}

}  // namespace engine
