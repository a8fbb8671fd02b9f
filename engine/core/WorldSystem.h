#pragma once
// A subsystem stepped by the world at a fixed point of the frame (physics, tweens, animators,
// particles, audio, the renderer). Systems are made on first use with World::GetSystem<T>().
// Where each kind runs comes from one table, kSystemOrder, never from the order in which the
// systems were first made: a new kind of system adds one slot and one line there.

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class GameObject;
class World;

enum class SystemPhase : uint8_t {
    Physics,  // step 4: bodies integrate, trigger and contact pairs are delivered
    Animate,  // step 8: tweens, animators, dolly carts, particle systems, audio advance
    Render,   // step 10, after deferred destruction: the frame is drawn
};

// One slot per kind of system; at most one system of a world fills a slot.
enum class SystemSlot : uint8_t {
    Services,  // outside-service stand-ins: their answers land before physics
    Physics,
    UiEvents,
    Tweens,
    Animators,
    DollyCarts,
    Particles,
    Audio,
    Render,
    UiRender,
    kCount,  // not a slot: the number of slots
};

struct SystemOrderEntry {
    SystemSlot slot;
    SystemPhase phase;
};

// The frame order of the systems: phase by phase, and within a phase top to bottom.
inline constexpr std::array kSystemOrder = {
    SystemOrderEntry{SystemSlot::Services, SystemPhase::Physics},
    SystemOrderEntry{SystemSlot::Physics, SystemPhase::Physics},
    SystemOrderEntry{SystemSlot::UiEvents, SystemPhase::Physics},  // pointer events, before Start and Update
    SystemOrderEntry{SystemSlot::Tweens, SystemPhase::Animate},
    SystemOrderEntry{SystemSlot::Animators, SystemPhase::Animate},
    SystemOrderEntry{SystemSlot::DollyCarts, SystemPhase::Animate},
    SystemOrderEntry{SystemSlot::Particles, SystemPhase::Animate},
    SystemOrderEntry{SystemSlot::Audio, SystemPhase::Animate},
    SystemOrderEntry{SystemSlot::Render, SystemPhase::Render},
    SystemOrderEntry{SystemSlot::UiRender, SystemPhase::Render},  // the UI over the 3D scene
};

// The table's row of `slot` (each slot has exactly one row, checked below).
constexpr size_t SystemOrderIndex(SystemSlot slot) {
    for (size_t i = 0; i < kSystemOrder.size(); ++i)
        if (kSystemOrder[i].slot == slot) return i;
    return kSystemOrder.size();
}

namespace detail {
constexpr bool SystemOrderIsWellFormed() {
    for (size_t i = 0; i < kSystemOrder.size(); ++i) {
        if (SystemOrderIndex(kSystemOrder[i].slot) != i) return false;                 // a slot listed twice
        if (i > 0 && kSystemOrder[i].phase < kSystemOrder[i - 1].phase) return false;  // phases in frame order
    }
    return kSystemOrder.size() == size_t(SystemSlot::kCount);
}
static_assert(SystemOrderIsWellFormed(), "kSystemOrder lists every slot once, phases in frame order");
}  // namespace detail

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // The slot this system fills in kSystemOrder.
    virtual SystemSlot Slot() const = 0;
    SystemPhase Phase() const { return kSystemOrder[SystemOrderIndex(Slot())].phase; }
    virtual void Step(World& world) = 0;
    // Called once when the world starts to shut down, before its scenes are torn down.
    virtual void OnWorldShutdown() {}
    // A component was added to or removed from a live object (GameObject::componentsVersion
    // grew), for systems that keep what they read from an object's component list.
    virtual void OnComponentsChanged(GameObject&) {}
};

// A per-world object that never steps (a cache, a catalogue): made on first use with
// World::GetService<T>() and kept until the world ends, after its systems are gone.
class WorldService {
public:
    virtual ~WorldService() = default;
    // Called once when the world starts to shut down, before its scenes are torn down.
    virtual void OnWorldShutdown() {}
};

}  // namespace engine
