#pragma once
// TaskQueue: runs work off the main thread (file reads, save data, services' slow steps). A task
// never touches a scene object: it hands its result to the main thread with World::Post, where
// it runs in step 2 of a frame. Whether background work is still running is the queue's to say:
// a headless run waits for it between frames, so a task's result lands in the same frame on
// every run. Every call is thread-safe.

#include <chrono>
#include <cstddef>
#include <functional>

namespace engine {

class TaskQueue {
public:
    virtual ~TaskQueue() = default;

    // Queues `task` to run on a worker thread; tasks start in the order they were queued.
    virtual void Run(std::function<void()> task) = 0;
    // Tasks queued or running.
    virtual size_t Pending() const = 0;
    // Blocks until no task is pending; false when `timeout` passed first.
    virtual bool WaitIdle(std::chrono::milliseconds timeout) = 0;
};

}  // namespace engine
