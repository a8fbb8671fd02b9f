#pragma once
// Counts work running outside the frame on worker threads (save data, for instance). A headless
// run waits for it between frames, so a worker's result lands in the same frame on every run.

#include <chrono>
#include <cstddef>

namespace engine {

class BackgroundWork {
public:
    // Thread-safe. Begin on the thread that starts the work, End when its result is in place.
    static void Begin();
    static void End();
    static size_t Pending();
    // Blocks until no work is pending; false when `timeout` passed first.
    static bool WaitIdle(std::chrono::milliseconds timeout);
};

}  // namespace engine
