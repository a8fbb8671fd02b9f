#pragma once
// ThreadTaskQueue: the task queue on a few worker threads of this process. Tasks start in the
// order they were queued; with one worker they also end in that order. Going away, the queue
// runs every task still queued, then joins its workers: work handed over is never dropped
// (a save still queued at quit is written). Where there are no threads (the web) it has no
// workers, whatever it is asked for.

#include "engine/ports/TaskQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class ThreadTaskQueue final : public engine::TaskQueue {
public:
    // `workers` threads; 0 runs every task at once on the thread that queues it.
    explicit ThreadTaskQueue(int workers = 2);
    ~ThreadTaskQueue() override;
    ThreadTaskQueue(const ThreadTaskQueue&) = delete;
    ThreadTaskQueue& operator=(const ThreadTaskQueue&) = delete;

    void Run(std::function<void()> task) override;
    size_t Pending() const override;
    bool WaitIdle(std::chrono::milliseconds timeout) override;

private:
    void WorkerLoop();
    void Execute(std::function<void()>& task);
    void TaskEnded();

    mutable std::mutex m_mutex;
    std::condition_variable m_work;  // a task was queued, or the queue stops
    std::condition_variable m_idle;  // the pending count fell
    std::deque<std::function<void()>> m_queue;
    size_t m_pending = 0;  // queued + running
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

}  // namespace platform
