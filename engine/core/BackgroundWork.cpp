/*
 * One process-wide counter, guarded by a mutex, tracks pending work. Begin raises it, End lowers
 * it and wakes the waiters, and WaitIdle sleeps until it reaches zero or time runs out.
 */
#include "engine/core/BackgroundWork.h"

#include <condition_variable>
#include <mutex>

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::condition_variable idle;
    size_t pending = 0;
};

// Never destroyed: a worker may end while the program exits.
State& Shared() {
    static State* state = new State;
    return *state;
}

}  // namespace

void BackgroundWork::Begin() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    ++s.pending;
}

void BackgroundWork::End() {
    State& s = Shared();
    {
        std::lock_guard lock(s.mutex);
        // Without this check an unmatched End would wrap the unsigned count to a huge value, and
        // WaitIdle would keep timing out.
        if (s.pending > 0) --s.pending;
    }
    s.idle.notify_all();
}

size_t BackgroundWork::Pending() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.pending;
}

bool BackgroundWork::WaitIdle(std::chrono::milliseconds timeout) {
    State& s = Shared();
    std::unique_lock lock(s.mutex);
    // The predicate is tested before sleeping and after each wake-up, so zero pending returns true
    // at once and a spurious wake-up does not end the wait.
    return s.idle.wait_for(lock, timeout, [&] { return s.pending == 0; });
}

}  // namespace engine
