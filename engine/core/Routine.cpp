/*
 * Implements the coroutine side of routines: shared ownership of the frame, awaiting one routine
 * from another, and the waits. A frame reaches its driver through the task pointer in its promise,
 * which must be set before the frame runs. A wait only records its condition in that task and
 * suspends; the scheduler later decides when to resume. Handles and Run go to the current world's
 * scheduler.
 */
#include "engine/core/Routine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/internal/RoutineScheduler.h"

#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A routine of a behaviour is reported as one of its hooks, with the object's path.
    if (task && task->owner) {
        ReportHookException(*task->owner, "routine");
        return;
    }
    try {
        // Rethrown only to sort it by type. The routine then ends as if it had returned, so an
        // awaiting parent goes on.
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine ended by an exception: {0}", e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

Routine::Routine(Handle h) : m_handle(h) {
    if (m_handle) ++m_handle.promise().refs;
}

Routine::Routine(const Routine& other) : m_handle(other.m_handle) {
    if (m_handle) ++m_handle.promise().refs;
}

Routine::Routine(Routine&& other) noexcept : m_handle(other.m_handle) {
    other.m_handle = nullptr;
}

// The parameter is a counted copy, so after the swap its destructor gives up the old frame;
// self-assignment needs no check.
Routine& Routine::operator=(Routine other) noexcept {
    std::swap(m_handle, other.m_handle);
    return *this;
}

Routine::~Routine() {
    if (m_handle && --m_handle.promise().refs == 0) m_handle.destroy();
}

bool Routine::Awaiter::await_ready() const noexcept {
    if (!child || child.done()) return true;
    // A frame has one driver at a time; joining a second stack would let two tasks resume it.
    if (child.promise().task) {
        Log::Warn("A routine that is already running was awaited; it is not waited for");
        return true;
    }
    return false;
}

bool Routine::Awaiter::await_suspend(Handle parent) {
    RoutineTask* task = parent.promise().task;
    // The task and the stack entry must be in place before the resume, since the child's own waits
    // and awaits use both.
    child.promise().task = task;
    task->stack.push_back(child);
    child.resume();
    if (!child.done()) return true;  // the child waits; the parent goes on when it ends
    task->stack.pop_back();
    child.promise().task = nullptr;
    return false;  // finished inline: go on without suspending
}

namespace {
RoutineWait& WaitOf(Routine::Handle h) {
    // One wait per task is enough, because only the innermost routine on the stack can be waiting.
    return h.promise().task->wait;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
    WaitOf(h) = RoutineWait{RoutineWait::Kind::Frame, Time::frameCount(), 0, {}};
}

void Seconds::await_suspend(Routine::Handle h) const {
    // The deadline counts from this suspension: at tick 500, a wait of 30 ticks is due from tick
    // 530.
    WaitOf(h) = RoutineWait{RoutineWait::Kind::Time, Time::frameCount(), Time::ticks() + Time::ToTicks(seconds), {}};
}

void Until::await_suspend(Routine::Handle h) {
    WaitOf(h) = RoutineWait{RoutineWait::Kind::Until, Time::frameCount(), 0, std::move(predicate)};
}

void While::await_suspend(Routine::Handle h) {
    WaitOf(h) = RoutineWait{RoutineWait::Kind::While, Time::frameCount(), 0, std::move(predicate)};
}

bool RoutineHandle::IsRunning() const {
    World* w = World::Current();
    return m_id != 0 && w && w->routines().IsRunning(m_id);
}

void RoutineHandle::Stop() const {
    World* w = World::Current();
    if (m_id != 0 && w) w->routines().Stop(m_id);
}

RoutineHandle Routines::Run(Routine routine, std::function<void()> onComplete) {
    World* w = World::Current();
    if (!w) {
        Log::Error("Routines::Run called without a world");
        return {};
    }
    return w->routines().Start(std::move(routine), nullptr, std::move(onComplete));
}

}  // namespace engine
