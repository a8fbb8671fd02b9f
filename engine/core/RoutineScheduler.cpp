/*
 * Drives started routines. Each task holds a stack of coroutine frames, root first and innermost
 * awaited routine last, and only the last one is resumed. Start runs a routine up to its first
 * wait; Step then resumes those whose wait is due. Ended or stopped tasks are released at once but
 * stay in the list, marked stopped, until a compaction after the loop in Step, so indices and
 * references hold while routines start or stop others.
 */
#include "engine/core/internal/RoutineScheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner, std::function<void()> onComplete) {
    if (!routine.IsValid()) return {};
    if (routine.IsRunning()) {
        Log::Warn("A routine that is already running was started again; ignored");
        return {};
    }
    const uint64_t id = m_nextId++;
    if (routine.IsDone()) {
        // A routine begun again after it ended ends at once.
        if (onComplete) onComplete();
        return RoutineHandle(id);
    }
    auto task = std::make_unique<RoutineTask>();
    RoutineTask& t = *task;
    t.id = id;
    t.root = std::move(routine);
    t.stack.push_back(t.root.GetHandle());
    t.root.GetHandle().promise().task = &t;
    t.onComplete = std::move(onComplete);
    if (owner) {
        t.owner = owner;
        ++owner->m_frame->routineCount;
    }
    // Registered before the first run, so the routine can already be found and stopped from inside
    // its own code.
    m_byId.emplace(id, &t);
    m_tasks.push_back(std::move(task));

    Advance(t);
    if (t.stopped) {
        Release(t);
    } else if (t.finished) {
        Finish(t);
    }
    return RoutineHandle(id);
}

void RoutineScheduler::Advance(RoutineTask& task) {
    // Saved and restored because a running routine may start another, which enters here again.
    RoutineTask* previous = m_current;
    m_current = &task;
    task.running = true;
    task.stack.back().resume();
    // With A awaiting B, the end of B pops it and resumes A. If A then awaits a routine that has
    // to wait, the new top is not done and the loop stops; if A ends, the stack empties and the
    // task is finished.
    while (!task.stopped && !task.stack.empty() && task.stack.back().done()) {
        task.stack.back().promise().task = nullptr;
        task.stack.pop_back();
        if (!task.stack.empty()) task.stack.back().resume();  // the awaiting parent goes on
    }
    task.running = false;
    m_current = previous;
    if (task.stack.empty()) task.finished = true;
}

bool RoutineScheduler::IsDue(const RoutineTask& task) const {
    const RoutineWait& w = task.wait;
    // A wait begun in frame 10 is first looked at in frame 11, even if its time has already
    // passed.
    if (Time::frameCount() <= w.frame) return false;  // every wait lasts to a later frame
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Frame:
            return true;
        case RoutineWait::Kind::Time:
            return Time::ticks() >= w.tick;
        case RoutineWait::Kind::Until:
            return w.predicate();
        case RoutineWait::Kind::While:
            return !w.predicate();
    }
    return true;
}

void RoutineScheduler::Step() {
    // The count is taken up front, so routines started during this step are left for a later one.
    // Indexing survives growth of the list, and each task keeps its address because it is held by
    // pointer.
    const size_t count = m_tasks.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& task = *m_tasks[i];
        if (task.stopped || task.finished) continue;
        bool due = false;
        try {
            due = IsDue(task);
        } catch (const std::exception& e) {
            Log::Error("Routine wait condition threw: {0}", e.what());
            // Ends the task without calling onComplete, as a stop does.
            Release(task);
            continue;
        }
        if (!due) continue;
        // Cleared before resuming, because the routine records its next wait while it runs.
        task.wait = RoutineWait{};
        Advance(task);
        if (task.stopped) {
            Release(task);
        } else if (task.finished) {
            Finish(task);
        }
    }
    if (m_needsCompact) Compact();
}

void RoutineScheduler::Finish(RoutineTask& task) {
    // Taken out first because Release clears it. It is called last, when the id no longer counts
    // as running.
    std::function<void()> done = std::move(task.onComplete);
    Release(task);
    task.finished = true;
    if (done) done();
}

void RoutineScheduler::Release(RoutineTask& task) {
    if (task.owner) {
        --task.owner->m_frame->routineCount;
        task.owner = nullptr;
    }
    // The frames may outlive the task through other Routine copies, so none may keep a pointer to
    // it.
    for (Routine::Handle h : task.stack) h.promise().task = nullptr;
    if (task.root.IsValid()) task.root.GetHandle().promise().task = nullptr;
    task.stack.clear();
    task.stopped = true;
    task.onComplete = nullptr;
    m_byId.erase(task.id);
    m_needsCompact = true;
    Routine root = std::move(task.root);  // may destroy the frame, after the task is consistent
}

void RoutineScheduler::Stop(uint64_t id) {
    auto it = m_byId.find(id);
    if (it == m_byId.end()) return;
    RoutineTask& task = *it->second;
    if (task.running) {
        // Releasing now could destroy the frame whose code is making this call.
        task.stopped = true;  // released by the driver once the routine suspends
        return;
    }
    Release(task);
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    return m_byId.count(id) != 0;
}

void RoutineScheduler::StopOwnedBy(const Behaviour* owner) {
    for (auto& task : m_tasks) {
        if (task->owner != owner || task->stopped) continue;
        if (task->running) {
            task->stopped = true;
            // The owner's count drops here, and clearing the owner keeps the later Release from
            // lowering it again.
            --task->owner->m_frame->routineCount;
            task->owner = nullptr;
        } else {
            Release(*task);
        }
    }
}

void RoutineScheduler::Compact() {
    // A running task is kept even when stopped, since Advance still holds a reference to it.
    m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(),
                                 [](const std::unique_ptr<RoutineTask>& t) { return t->stopped && !t->running; }),
                  m_tasks.end());
    m_needsCompact = false;
}

void RoutineScheduler::Clear() {
    // Release detaches frames and lowers owner counts, which dropping the list alone would not do.
    for (auto& task : m_tasks)
        if (!task->stopped) Release(*task);
    m_tasks.clear();
    m_byId.clear();
}

}  // namespace engine
