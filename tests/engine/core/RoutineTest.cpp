/*
 * Runs coroutines on the world's frame loop and checks in which frame each one resumes. The small
 * routines at the top write frame numbers or trace entries through pointers, and the tests start
 * them, tick and compare. Routines started through Routines::Run have no owner, while those
 * started on a Host end with its object. Many tests tick once first, so that frame numbers start
 * at 1 and a stored 0 means not yet woken.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Trace = std::vector<std::string>;

// The name is taken by value because the coroutine keeps its parameters across waits, when a
// caller's temporary would be gone. The trace is only pointed at and must outlive the routine.
Routine Frames(Trace* trace, std::string name, int frames) {
    for (int i = 0; i < frames; ++i) {
        trace->push_back(name + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
    }
    trace->push_back(name + "-end@" + std::to_string(Time::frameCount()));
}

Routine WaitSeconds(uint64_t* wokeAt, double seconds) {
    co_await Seconds(seconds);
    *wokeAt = Time::frameCount();
}

Routine WaitUntil(bool* flag, uint64_t* wokeAt) {
    Until ready([flag] { return *flag; });
    co_await ready;
    *wokeAt = Time::frameCount();
}

Routine WaitWhile(bool* flag, uint64_t* wokeAt) {
    While busy([flag] { return *flag; });
    co_await busy;
    *wokeAt = Time::frameCount();
}

Routine Parent(Trace* trace) {
    trace->push_back("parent-start");
    Routine child = Frames(trace, "c", 2);
    // Awaiting starts the child, which runs to its own first wait within the same frame.
    co_await child;
    trace->push_back("parent-after@" + std::to_string(Time::frameCount()));
}

// It never waits, so it finishes inside the call that starts it.
Routine Instant(int* counter) {
    ++*counter;
    co_return;
}

Routine ManyInstantChildren(int* counter, int n) {
    for (int i = 0; i < n; ++i) {
        Routine child = Instant(counter);
        co_await child;
    }
}

class Host : public Behaviour {};

class RoutineTest : public test::WorldTest {
protected:
    Trace trace;
};

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenOncePerFrame) {
    Tick();  // frame 1
    Routines::Run(Frames(&trace, "a", 2));
    // The first entry is there before any further tick, because Run goes straight to the first
    // wait.
    EXPECT_EQ(trace, (Trace{"a0@1"}));
    Tick(2);
    EXPECT_EQ(trace, (Trace{"a0@1", "a1@2", "a-end@3"}));
}

TEST_F(RoutineTest, SecondsUseExactTicks) {
    // Thirty frames of 1/60 s are exactly half a second: a 0.5 s wait begun in frame 1 wakes
    // in frame 31, not a frame late.
    Tick();
    uint64_t woke = 0;
    Routines::Run(WaitSeconds(&woke, 0.5));
    // This reaches frame 30, one frame before the due time of 1/60 + 30/60 s.
    Tick(29);
    EXPECT_EQ(woke, 0u);
    Tick();
    EXPECT_EQ(woke, 31u);
}

TEST_F(RoutineTest, SecondsFollowTimeScaleAndZeroWaitsAFrame) {
    Tick();
    uint64_t woke = 0, wokeZero = 0;
    // At half speed each frame adds 1/120 s, so 0.5 s takes 60 frames and the wait begun in frame
    // 1 ends in frame 61.
    Time::SetTimeScale(0.5f);
    Routines::Run(WaitSeconds(&woke, 0.5));
    Routines::Run(WaitSeconds(&wokeZero, 0.0));
    Tick();
    EXPECT_EQ(wokeZero, 2u);
    Tick(59);
    EXPECT_EQ(woke, 61u);
}

TEST_F(RoutineTest, UntilAndWhileCheckOncePerFrame) {
    Tick();
    bool flag = true;
    uint64_t untilNow = 0, untilLater = 0, whileLater = 0;
    Routines::Run(WaitUntil(&flag, &untilNow));
    EXPECT_EQ(untilNow, 1u) << "a condition that already holds goes on at once";
    flag = false;
    Routines::Run(WaitUntil(&flag, &untilLater));
    bool busy = true;
    Routines::Run(WaitWhile(&busy, &whileLater));
    Tick(3);
    EXPECT_EQ(untilLater, 0u);
    // Changed after frame 4, so both waits notice it at their next check, in frame 5.
    flag = true;
    busy = false;
    Tick();
    EXPECT_EQ(untilLater, 5u);
    EXPECT_EQ(whileLater, 5u);
}

TEST_F(RoutineTest, AwaitingAChildResumesParentWhenChildEnds) {
    Tick();
    Routines::Run(Parent(&trace));
    Tick(2);
    // The parent goes on in frame 3, the same frame in which the child ends, with no frame lost in
    // between.
    EXPECT_EQ(trace, (Trace{"parent-start", "c0@1", "c1@2", "c-end@3", "parent-after@3"}));
}

TEST_F(RoutineTest, ManyChildrenFinishingInlineDoNotGrowTheStack) {
    int counter = 0;
    bool done = false;
    // If each finished child resumed its parent through a nested call, 200000 of them would
    // overflow the stack.
    Routines::Run(ManyInstantChildren(&counter, 200000), [&] { done = true; });
    EXPECT_EQ(counter, 200000);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, CompletionCallbackRunsOnEndNotOnStop) {
    int completed = 0;
    RoutineHandle a = Routines::Run(Frames(&trace, "a", 1), [&] { ++completed; });
    RoutineHandle b = Routines::Run(Frames(&trace, "b", 5), [&] { ++completed; });
    EXPECT_TRUE(b.IsRunning());
    // Stopping skips the callback, so only the routine that ran to its end is counted.
    b.Stop();
    EXPECT_FALSE(b.IsRunning());
    Tick(6);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(a.IsRunning());
}

TEST_F(RoutineTest, RoutineBegunAgainAfterItEndedEndsAtOnce) {
    int counter = 0;
    Routine once = Instant(&counter);
    int completed = 0;
    Routines::Run(once, [&] { ++completed; });
    // The body has already finished and is not run again, so the counter stays at 1, but the
    // callback still fires.
    Routines::Run(once, [&] { ++completed; });
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(completed, 2);
}

TEST_F(RoutineTest, OwnedRoutineStopsWithDestroyOrDeactivationButNotDisable) {
    GameObject* go = GameObject::Create("host");
    auto* host = go->AddComponent<Host>();
    RoutineHandle h = host->StartRoutine(Frames(&trace, "h", 100));
    host->SetEnabled(false);
    Tick();
    EXPECT_TRUE(h.IsRunning()) << "disabling the behaviour keeps its routines";
    // Deactivation stops the routine at once, without a tick.
    go->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    go->SetActive(true);
    RoutineHandle again = host->StartRoutine(Frames(&trace, "g", 100));
    Object::Destroy(go);
    // Destroy is deferred, so the second routine stops only once this tick has removed the object.
    Tick();
    EXPECT_FALSE(again.IsRunning());
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    GameObject* go = GameObject::Create("host");
    auto* host = go->AddComponent<Host>();
    go->SetActive(false);
    RoutineHandle h = host->StartRoutine(Frames(&trace, "h", 1));
    EXPECT_FALSE(h.IsValid());
    // Calling Frames only creates the routine, so a refused start leaves no trace entry.
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(log.Contains("Routine couldn't be started because the game object 'host' is inactive"));
}

Routine StopsOwner(Host* host, Trace* trace) {
    trace->push_back("before");
    host->StopAllRoutines();  // from inside: takes effect when the routine next waits
    co_await NextFrame();
    trace->push_back("after");
}

TEST_F(RoutineTest, StopFromInsideTakesEffectAtNextWait) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    RoutineHandle h = host->StartRoutine(StopsOwner(host, &trace));
    // It already counts as stopped when StartRoutine returns, having reached its first wait inside
    // that call.
    EXPECT_FALSE(h.IsRunning());
    Tick(2);
    EXPECT_EQ(trace, (Trace{"before"}));
}

Routine Throws(Trace* trace) {
    trace->push_back("x");
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithAnErrorLine) {
    int completed = 0;
    Routines::Run(Throws(&trace), [&] { ++completed; });
    Tick(2);
    EXPECT_TRUE(log.Contains("Routine ended by an exception: boom"));
    // Ending by an exception still counts as completion, unlike Stop, so code waiting on the
    // callback is not left hanging.
    EXPECT_EQ(completed, 1);
}

}  // namespace
