/*
 * Ticks worlds filled with recording systems and compares the order in which they were stepped
 * with the order of their slots. A probe pushes its slot into a log owned by the test, so after a
 * tick the log holds that frame's step order. MakeSlot turns a slot known at run time into the
 * matching probe type and hooks it to the log, which has to happen before the tick. The last tests
 * cover a slot claimed twice and services, which live in the world without being stepped.
 */
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <array>
#include <vector>

using namespace engine;

namespace {

// Notes its slot in a shared log each time the world steps it.
template <SystemSlot S>
class Probe final : public WorldSystem {
public:
    SystemSlot Slot() const override { return S; }
    void Step(World&) override { log->push_back(S); }
    // Null until Make sets it, and Step writes through it unchecked, so a probe must get its log
    // before the world ticks.
    std::vector<SystemSlot>* log = nullptr;
};

using Log = std::vector<SystemSlot>;

template <SystemSlot S>
void Make(World& world, Log& log) {
    // GetSystem makes the system on the first request for its type. Each slot value gives a
    // different Probe type, so probes for different slots are separate systems.
    world.GetSystem<Probe<S>>().log = &log;
}

constexpr std::array kAnimateSlots = {SystemSlot::Tweens, SystemSlot::Animators, SystemSlot::DollyCarts,
                                      SystemSlot::Particles, SystemSlot::Audio};

// The slot is a template argument of Probe, so a switch has to map the run-time value to a type;
// kCount makes nothing.
void MakeSlot(World& world, Log& log, SystemSlot slot) {
    switch (slot) {
        case SystemSlot::Services:
            return Make<SystemSlot::Services>(world, log);
        case SystemSlot::Physics:
            return Make<SystemSlot::Physics>(world, log);
        case SystemSlot::UiEvents:
            return Make<SystemSlot::UiEvents>(world, log);
        case SystemSlot::Tweens:
            return Make<SystemSlot::Tweens>(world, log);
        case SystemSlot::Animators:
            return Make<SystemSlot::Animators>(world, log);
        case SystemSlot::DollyCarts:
            return Make<SystemSlot::DollyCarts>(world, log);
        case SystemSlot::Particles:
            return Make<SystemSlot::Particles>(world, log);
        case SystemSlot::Audio:
            return Make<SystemSlot::Audio>(world, log);
        case SystemSlot::Render:
            return Make<SystemSlot::Render>(world, log);
        case SystemSlot::UiRender:
            return Make<SystemSlot::UiRender>(world, log);
        case SystemSlot::kCount:
            break;
    }
}

TEST(SystemOrder, StepEightRunsInTableOrderWhateverWasMadeFirst) {
    const Log expected(kAnimateSlots.begin(), kAnimateSlots.end());
    std::array creation = kAnimateSlots;
    // next_permutation returns false once it wraps round to sorted order, so an unsorted start
    // would skip the orders that sort before it.
    std::sort(creation.begin(), creation.end());
    int orders = 0;
    do {
        test::TestWorld tw;
        Log log;
        for (SystemSlot s : creation) MakeSlot(tw.world, log, s);
        tw.Tick();
        EXPECT_EQ(log, expected) << "creation order #" << orders;
        ++orders;
    } while (std::next_permutation(creation.begin(), creation.end()));
    // Five slots have 5! = 120 orders, so this shows that the loop covered them all.
    EXPECT_EQ(orders, 120);
}

TEST(SystemOrder, PhasesKeepTheirPlaceInTheFrameAndALaterSystemJoinsInItsSlot) {
    test::TestWorld tw;
    Log log;
    // Made out of frame order; physics joins only before the second frame.
    MakeSlot(tw.world, log, SystemSlot::Audio);
    MakeSlot(tw.world, log, SystemSlot::Render);
    MakeSlot(tw.world, log, SystemSlot::Tweens);
    tw.Tick();
    EXPECT_EQ(log, (Log{SystemSlot::Tweens, SystemSlot::Audio, SystemSlot::Render}));

    log.clear();
    MakeSlot(tw.world, log, SystemSlot::Physics);
    tw.Tick();
    EXPECT_EQ(log, (Log{SystemSlot::Physics, SystemSlot::Tweens, SystemSlot::Audio, SystemSlot::Render}));
}

// Two kinds of system cannot share a slot: the second would silently never run.
template <SystemSlot S>
class OtherProbe final : public WorldSystem {
public:
    SystemSlot Slot() const override { return S; }
    void Step(World&) override {}
};

TEST(SystemOrder, ASecondSystemForATakenSlotIsRefused) {
    test::TestWorld tw;
    Log log;
    MakeSlot(tw.world, log, SystemSlot::Tweens);
    EXPECT_THROW(tw.world.GetSystem<OtherProbe<SystemSlot::Tweens>>(), std::logic_error);
    // The refused system must leave nothing behind, and the tick below shows that the first one
    // still runs.
    EXPECT_EQ(tw.world.FindSystem<OtherProbe<SystemSlot::Tweens>>(), nullptr);
    tw.Tick();
    EXPECT_EQ(log, (Log{SystemSlot::Tweens}));
}

// Services are kept per world and never stepped.
struct Cache final : WorldService {
    int value = 0;
};

TEST(SystemOrder, ServicesAreMadeOnceAndNeverStep) {
    test::TestWorld tw;
    EXPECT_EQ(tw.world.FindService<Cache>(), nullptr);
    tw.world.GetService<Cache>().value = 7;
    tw.Tick(3);
    ASSERT_NE(tw.world.FindService<Cache>(), nullptr);
    // Still 7 after three ticks, so this is the object made above and not a new one.
    EXPECT_EQ(tw.world.GetService<Cache>().value, 7);
}

}  // namespace
