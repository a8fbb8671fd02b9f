#pragma once
// ServiceTask<T>: the result of an outside service's asynchronous call. The service completes it
// (from any thread) through a ServicePromise<T>; continuations added with ContinueWith always run
// on the main thread, posted to the queue of the world that was current when they were added, so
// they land in step 2 of a later frame and never on a worker, not even when the task had already
// completed.
//
//   platform::ServiceTask<DependencyStatus> check = analytics.CheckAndFixDependencies();
//   platform::ServiceTask<void> done = check.ContinueWith([](const auto& t) { use(t.Result()); });
//   ... each frame: if (done.IsCompleted()) ...
//
// A default-made task is empty: it never completes and ContinueWith on it gives another empty one.

#include "engine/core/World.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

template <typename T>
class ServiceTask;
template <typename T>
class ServicePromise;

namespace detail {

// The result slot; void tasks keep only the completion flag.
template <typename T>
struct TaskValue {
    std::optional<T> value;
    const T& Get() const { return *value; }
};
template <>
struct TaskValue<void> {};

template <typename T>
struct TaskState {
    mutable std::mutex mutex;
    bool completed = false;
    bool faulted = false;
    TaskValue<T> value;
    // A pending continuation holds no reference to this state (that would keep a task that never
    // completes alive for ever); the state is handed to it when it is posted.
    struct Continuation {
        engine::World* world = nullptr;
        std::function<void(const ServiceTask<T>&)> run;
    };
    std::vector<Continuation> continuations;
};

}  // namespace detail

template <typename T>
class ServiceTask {
public:
    ServiceTask() = default;

    bool IsValid() const { return bool(m_state); }
    bool IsCompleted() const {
        if (!m_state) return false;
        std::lock_guard lock(m_state->mutex);
        return m_state->completed;
    }
    // Completed with a failure (the service reported an error); Result() is then not set.
    bool IsFaulted() const {
        if (!m_state) return false;
        std::lock_guard lock(m_state->mutex);
        return m_state->faulted;
    }
    // The result of a task that completed without a fault. Main thread, after IsCompleted().
    template <typename U = T>
    requires(!std::is_void_v<U>) const U& Result() const { return m_state->value.Get(); }

    // Runs `fn(task)` on the main thread once this task has completed; the returned task completes
    // with fn's result after fn has returned.
    template <typename F>
    auto ContinueWith(F fn) const -> ServiceTask<std::invoke_result_t<F&, const ServiceTask<T>&>> {
        using R = std::invoke_result_t<F&, const ServiceTask<T>&>;
        ServicePromise<R> next;
        ServiceTask<R> result = next.Task();
        if (!m_state) return ServiceTask<R>();
        std::function<void(const ServiceTask<T>&)> run = [fn = std::move(fn),
                                                          next](const ServiceTask<T>& self) mutable {
            if constexpr (std::is_void_v<R>) {
                fn(self);
                next.SetResult();
            } else {
                next.SetResult(fn(self));
            }
        };
        std::vector<typename detail::TaskState<T>::Continuation> ready;
        {
            std::lock_guard lock(m_state->mutex);
            typename detail::TaskState<T>::Continuation c{engine::World::Current(), std::move(run)};
            if (m_state->completed) {
                ready.push_back(std::move(c));
            } else {
                m_state->continuations.push_back(std::move(c));
            }
        }
        Dispatch(m_state, std::move(ready));
        return result;
    }

private:
    friend class ServicePromise<T>;
    explicit ServiceTask(std::shared_ptr<detail::TaskState<T>> state) : m_state(std::move(state)) {}

    // Posts each continuation with the completed task; called outside the lock.
    static void Dispatch(const std::shared_ptr<detail::TaskState<T>>& state,
                         std::vector<typename detail::TaskState<T>::Continuation> list) {
        for (auto& c : list) {
            if (!c.world) continue;
            c.world->Post([run = std::move(c.run), task = ServiceTask<T>(state)]() mutable { run(task); });
        }
    }
    std::shared_ptr<detail::TaskState<T>> m_state;
};

// The completing side of a task. Copyable; the first SetResult or SetFault wins, later ones are
// ignored (a service that answers twice completes its task once).
template <typename T>
class ServicePromise {
public:
    ServicePromise() : m_state(std::make_shared<detail::TaskState<T>>()) {}

    ServiceTask<T> Task() const { return ServiceTask<T>(m_state); }

    template <typename U = T>
    requires(!std::is_void_v<U>) bool SetResult(U value) const {
        return Complete([&](detail::TaskState<T>& s) { s.value.value = std::move(value); }, false);
    }
    template <typename U = T>
    requires std::is_void_v<U>
    bool SetResult() const {
        return Complete([](detail::TaskState<T>&) {}, false);
    }
    bool SetFault() const {
        return Complete([](detail::TaskState<T>&) {}, true);
    }

private:
    template <typename Fill>
    bool Complete(Fill fill, bool faulted) const {
        std::vector<typename detail::TaskState<T>::Continuation> ready;
        {
            std::lock_guard lock(m_state->mutex);
            if (m_state->completed) return false;
            fill(*m_state);
            m_state->completed = true;
            m_state->faulted = faulted;
            ready.swap(m_state->continuations);
        }
        ServiceTask<T>::Dispatch(m_state, std::move(ready));
        return true;
    }

    std::shared_ptr<detail::TaskState<T>> m_state;
};

// A task that has already completed with `value` (continuations still run from the queue).
template <typename T>
ServiceTask<T> CompletedTask(T value) {
    ServicePromise<T> p;
    p.SetResult(std::move(value));
    return p.Task();
}
inline ServiceTask<void> CompletedTask() {
    ServicePromise<void> p;
    p.SetResult();
    return p.Task();
}

}  // namespace platform
