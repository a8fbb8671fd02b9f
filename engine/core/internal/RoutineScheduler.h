#pragma once
// Drives the started routines: each task holds its root routine and the stack of routines it
// is awaiting; the innermost one waits on a frame, a time or a condition.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Behaviour;

struct RoutineWait {
    enum class Kind : uint8_t { None, Frame, Time, Until, While };
    Kind kind = Kind::None;
    uint64_t frame = 0;  // the frame in which the wait began
    int64_t tick = 0;    // for Time: the game tick to reach
    std::function<bool()> predicate;
};

class RoutineTask {
public:
    uint64_t id = 0;
    Routine root;
    std::vector<Routine::Handle> stack;  // root first, innermost awaited routine last
    RoutineWait wait;
    Behaviour* owner = nullptr;  // valid while the task is registered with it
    std::function<void()> onComplete;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineHandle Start(Routine routine, Behaviour* owner, std::function<void()> onComplete);
    void Stop(uint64_t id);
    bool IsRunning(uint64_t id) const;
    void StopOwnedBy(const Behaviour* owner);
    // Resumes every task whose wait is over; tasks started during the step wait for the next.
    void Step();
    void Clear();
    size_t Count() const { return m_byId.size(); }

    // The task whose routine is executing now, or null.
    RoutineTask* current() const { return m_current; }

private:
    void Advance(RoutineTask& task);
    bool IsDue(const RoutineTask& task) const;
    void Finish(RoutineTask& task);
    void Release(RoutineTask& task);
    void Compact();

    std::vector<std::unique_ptr<RoutineTask>> m_tasks;
    std::unordered_map<uint64_t, RoutineTask*> m_byId;
    uint64_t m_nextId = 1;
    bool m_needsCompact = false;
    RoutineTask* m_current = nullptr;
};

}  // namespace engine
