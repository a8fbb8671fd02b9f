#pragma once
// ServiceClock: the time of the local service stand-ins, in unscaled game time on the main
// thread, so a seeded run repeats exactly and a paused game (time scale 0) still gets its
// service answers. ServiceClockSystem advances it at the start of the physics step (step 4 of
// the frame); a timer due in this frame's time fires there, in the order the timers were set.
// Timers set while the clock fires wait for the next frame.

#include "engine/core/WorldSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class ServiceClock {
public:
    using TimerId = uint64_t;

    // Runs `fn` once `seconds` of unscaled time have passed (at the earliest in the next frame).
    TimerId After(double seconds, std::function<void()> fn);
    void Cancel(TimerId id);
    // Unscaled time the clock has advanced, in engine ticks.
    int64_t NowTicks() const { return m_now; }
    double NowSeconds() const;
    size_t PendingCount() const { return m_timers.size(); }

    // Moves the time on and fires what is due.
    void Advance(int64_t ticks);

private:
    struct Timer {
        TimerId id = 0;
        int64_t due = 0;
        std::function<void()> fn;
    };
    std::vector<Timer> m_timers;
    int64_t m_now = 0;
    TimerId m_lastId = 0;
};

class ServiceClockSystem final : public engine::WorldSystem {
public:
    ServiceClockSystem() : m_clock(std::make_shared<ServiceClock>()) {}
    engine::SystemSlot Slot() const override { return engine::SystemSlot::Services; }
    void Step(engine::World& world) override;

    const std::shared_ptr<ServiceClock>& clock() const { return m_clock; }

private:
    std::shared_ptr<ServiceClock> m_clock;
};

}  // namespace platform
