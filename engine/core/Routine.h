#pragma once
// Stepped routines as C++20 coroutines.
//
//   Routine Blink(Ref<GameObject> go) {
//       while (go) { go->SetActive(!go->activeSelf()); co_await Seconds(0.5); }
//   }
//
// A Routine is a shared handle to a coroutine frame; it does nothing until started with
// Behaviour::StartRoutine, Routines::Run, or awaited by another routine. It then runs at once up
// to its first wait, and resumes in the routine step of later frames (after every Update).
// Starting or awaiting a routine that has ended ends at once.
//
// g++ 12 miscompiles co_await expressions that create temporaries. In a co_await create no
// temporary but the awaited object itself: bind routines and lambdas to named locals first
// (`auto job = Load(path); co_await job;`, `Until ready(isDone); co_await ready;`),
// never co_await inside braces or an if/while condition, and do not write coroutine lambdas
// with captures (pass state as parameters of a member or free function).

#include "engine/core/Time.h"
#include "engine/core/internal/CoroutineHeader.h"

#include <concepts>
#include <cstdint>
#include <functional>

namespace engine {

class RoutineTask;

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;  // the driver running this frame; null when idle
        uint32_t refs = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(const Routine& other);
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine other) noexcept;
    ~Routine();

    bool IsValid() const { return bool(m_handle); }
    bool IsDone() const { return !m_handle || m_handle.done(); }
    // Started and neither ended nor stopped.
    bool IsRunning() const { return m_handle && !m_handle.done() && m_handle.promise().task; }
    Handle GetHandle() const { return m_handle; }

    // Awaiting a routine runs it inline until it first waits; the awaiter goes on when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept;
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const& { return Awaiter{m_handle}; }

private:
    explicit Routine(Handle h);
    Handle m_handle;
};

// Waits until the routine step of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits for the given scaled game time; at least until the next frame. A float stands for the
// decimal it was written as (Time::DecimalSeconds).
struct Seconds {
    explicit Seconds(double s) : seconds(s) {}
    explicit Seconds(float s) : seconds(Time::DecimalSeconds(s)) {}
    template <std::integral I>
    explicit Seconds(I s) : seconds(double(s)) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Goes on at once if the predicate holds; otherwise checks it once a frame.
struct Until {
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Goes on at once if the predicate fails; otherwise waits while it holds.
struct While {
    explicit While(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// A stop handle for a started routine. Copyable; an empty handle stops nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : m_id(id) {}
    bool IsValid() const { return m_id != 0; }
    bool IsRunning() const;
    void Stop() const;
    uint64_t Id() const { return m_id; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    uint64_t m_id = 0;
};

// Routines that belong to no object.
class Routines {
public:
    // Starts the routine; onComplete runs when it ends (not when it is stopped).
    static RoutineHandle Run(Routine routine, std::function<void()> onComplete = {});
    static void Stop(RoutineHandle handle) { handle.Stop(); }
};

}  // namespace engine
