#pragma once
// ParticleSimulation: the world system that advances every active, enabled ParticleSystem once
// a frame in the Animate phase (step 8), after tweens, animators and carts have moved their
// objects. Systems join the list in OnEnable and leave it in OnDisable.

#include "engine/core/SwapList.h"
#include "engine/core/WorldSystem.h"

#include <vector>

namespace engine {

class ParticleSystem;

class ParticleSimulation final : public WorldSystem {
public:
    // Its slot comes after tweens, animators and carts, so emitters are where their movers put them.
    SystemSlot Slot() const override { return SystemSlot::Particles; }
    void Step(World& world) override;

    // The active, enabled systems of the world (order changes as systems come and go).
    const std::vector<ParticleSystem*>& systems() const { return m_systems.items(); }

private:
    friend class ParticleSystem;
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);

    static size_t& SlotOf(ParticleSystem& system);
    SwapList<ParticleSystem, &ParticleSimulation::SlotOf> m_systems;
};

}  // namespace engine
