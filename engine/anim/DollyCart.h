#pragma once
// DollyCart: moves its object along a SmoothPath. Each frame (step 8, DollyCartSystem) the
// position grows by speed x frame time, in the cart's position units, and the object is put
// on the path there (and turned along it with turnWithPath). On an open path the position
// stops at the end (exactly at the path's maximum, e.g. 1 in Normalized units); on a looped
// path it wraps. Without a path the cart does nothing.

#include "engine/anim/SmoothPath.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeState.h"
#include "engine/core/SlotList.h"
#include "engine/core/WorldSystem.h"

#include <vector>

namespace engine {

class DollyCart final : public Behaviour {
public:
    DollyCart() : Behaviour(FrameHooks::None) {}
    ~DollyCart() override;

    Ref<SmoothPath> path;
    // Position units per second; may be negative (the cart runs back towards the start).
    float speed = 0.0f;
    float position = 0.0f;
    PositionUnits positionUnits = PositionUnits::Distance;
    bool turnWithPath = true;

    // Moves by speed x `seconds` and places the object (the system calls this each frame).
    void Advance(double seconds);
    // Places the object at the current position without moving the cart.
    void PlaceOnPath();

    std::unique_ptr<Component> Clone() const override { return CloneAs<DollyCart>(); }
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class DollyCartSystem;
    struct Runtime {
        size_t slot = SIZE_MAX;  // index in the system's list while enabled
    };
    RuntimeState<Runtime> m_run;
    static size_t& SlotOf(DollyCart& c) { return c.m_run->slot; }
};

// Steps every enabled cart in step 8, after the animators.
class DollyCartSystem final : public WorldSystem {
public:
    SystemSlot Slot() const override { return SystemSlot::DollyCarts; }
    void Step(World& world) override;
    size_t count() const { return m_carts.count(); }

private:
    friend class DollyCart;
    void Add(DollyCart& c) { m_carts.Add(c); }
    void Remove(DollyCart& c);

    SlotList<DollyCart, &DollyCart::SlotOf> m_carts;
    bool m_stepping = false;
};

}  // namespace engine
