/*
 * Tasks enter through Run, which counts them as pending and either queues them for a worker or,
 * without workers, runs them on the caller's thread. Both routes pass through Execute and then
 * TaskEnded, so the count covers queued and running tasks alike. One mutex guards the queue, the
 * count and the stopping flag, and it is released before a task runs.
 */
#include "platform/headless/ThreadTaskQueue.h"

#include "engine/core/Log.h"
#include "platform/headless/BackgroundLaunch.h"

#include <exception>

namespace platform {

ThreadTaskQueue::ThreadTaskQueue(int workers) {
    if (!kHasThreads) workers = 0;  // every task runs where it is queued
    for (int i = 0; i < workers; ++i) m_workers.emplace_back([this] { WorkerLoop(); });
}

ThreadTaskQueue::~ThreadTaskQueue() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_work.notify_all();
    for (auto& t : m_workers) t.join();
}

void ThreadTaskQueue::Run(std::function<void()> task) {
    if (!task) return;
    {
        std::lock_guard lock(m_mutex);
        ++m_pending;
        if (!m_workers.empty()) {
            m_queue.push_back(std::move(task));
            m_work.notify_one();
            return;
        }
    }
    // Reached only without workers and with the lock released, so a task may itself call Run.
    Execute(task);
    TaskEnded();
}

size_t ThreadTaskQueue::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_pending;
}

bool ThreadTaskQueue::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    // False when the time runs out first. A task that calls this is itself pending, so it waits in
    // vain.
    return m_idle.wait_for(lock, timeout, [&] { return m_pending == 0; });
}

void ThreadTaskQueue::WorkerLoop() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            // Stopping, the queue is drained first.
            m_work.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty()) return;
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        Execute(task);
        TaskEnded();
    }
}

void ThreadTaskQueue::Execute(std::function<void()>& task) {
    try {
        task();
    } catch (const std::exception& e) {
        engine::Log::Error("[TaskQueue] A task failed: {0}", e.what());
    } catch (...) {
        engine::Log::Error("[TaskQueue] A task failed with an unknown exception");
    }
    task = nullptr;  // what it holds goes before the task counts as ended
}

void ThreadTaskQueue::TaskEnded() {
    {
        std::lock_guard lock(m_mutex);
        --m_pending;
    }
    m_idle.notify_all();
}

}  // namespace platform
