#pragma once
// Tweens: a value driven from its current value to a target over a time with an easing curve.
//
//   Tween t = Tweens::LocalMoveY(transform(), 2.0f, 0.5f).SetEase(Ease::InOutCubic);
//   t.OnComplete([] { ... });
//   auto done = t.WaitForCompletion();   // in a routine
//   co_await done;
//
// Tweens advance in step 8 of the frame (the TweenSystem), on scaled game time unless
// SetUnscaled() is asked for. A tween reads its start value when it first advances: in the
// frame it was made in when made before step 8, else in the next frame. It sets the target
// value exactly in its last step, then runs its completion once. A tween whose target object
// has been destroyed stops quietly (no completion). Kill() stops one, Tweens::Kill(target)
// every tween of an object. Main thread only.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/internal/Ease.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Object;
class Transform;

enum class TweenState : uint8_t { Pending, Playing, Completed, Killed };

// The state of one tween; values are driven by a subclass.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    Ref<Object> target;
    bool hasTarget = false;
    int64_t durationTicks = 0;
    int64_t elapsedTicks = 0;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    TweenState state = TweenState::Pending;
    std::function<void()> onComplete;

    // Waiting or running, and its target (if any) not destroyed.
    bool IsActive() const {
        return (state == TweenState::Pending || state == TweenState::Playing) && (!hasTarget || target);
    }
    // Ends the tween without completing it; its completion is dropped.
    void Stop() {
        if (state != TweenState::Completed) state = TweenState::Killed;
        onComplete = nullptr;
    }
    // Reads the start value.
    virtual void Begin() = 0;
    // Sets the value for eased progress `e`; `end` sets the target value exactly.
    virtual void Apply(float e, bool end) = 0;
};

template <typename T>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> get, std::function<void(const T&)> set, T to)
        : m_get(std::move(get)), m_set(std::move(set)), m_to(to) {}
    void Begin() override { m_from = m_get(); }
    void Apply(float e, bool end) override {
        if (end) {
            m_set(m_to);
        } else {
            m_set(m_from + (m_to - m_from) * e);
        }
    }

private:
    std::function<T()> m_get;
    std::function<void(const T&)> m_set;
    T m_from{};
    T m_to;
};

// A handle to one tween. Copies name the same tween; an empty handle names none.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : m_core(std::move(core)) {}

    bool IsValid() const { return bool(m_core); }
    // Waiting to start or running.
    bool IsActive() const { return m_core && m_core->IsActive(); }
    // Reached its end (not killed, not stopped by a destroyed target).
    bool IsComplete() const { return m_core && m_core->state == TweenState::Completed; }
    // Killed also when the target object has been destroyed.
    TweenState State() const {
        if (!m_core) return TweenState::Killed;
        return m_core->IsActive() || m_core->state == TweenState::Completed ? m_core->state : TweenState::Killed;
    }

    Tween& SetEase(Ease ease);
    // Advances on unscaled time (ignores the time scale).
    Tween& SetUnscaled(bool unscaled = true);
    // Runs once when the tween completes; replaces an earlier one.
    Tween& OnComplete(std::function<void()> fn);

    // Stops the tween where it is; with `complete` it first sets the target value and runs the
    // completion. Does nothing to a tween that is no longer active.
    void Kill(bool complete = false) const;

    // For a routine: goes on once the tween is no longer active (completed, killed or stopped).
    // Bind it to a local before awaiting it.
    Until WaitForCompletion() const;

private:
    std::shared_ptr<TweenCore> m_core;
};

class Tweens {
public:
    // A tween of any value with + and * by float (float, glm vectors), read and written through
    // `get` and `set`. With a `target`, the tween stops quietly once the target is destroyed.
    template <typename T>
    static Tween To(Object* target, std::function<T()> get, std::function<void(const T&)> set, T to, float duration) {
        auto core = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to);
        return Start(std::move(core), target, duration);
    }

    // The alpha (w) of a colour read and written through `get` and `set`.
    static Tween Alpha(Object* target, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                       float to, float duration);

    static Tween LocalMove(Transform& t, const glm::vec3& to, float duration);
    static Tween LocalMoveX(Transform& t, float to, float duration);
    static Tween LocalMoveY(Transform& t, float to, float duration);
    static Tween LocalMoveZ(Transform& t, float to, float duration);
    static Tween Move(Transform& t, const glm::vec3& to, float duration);
    static Tween Scale(Transform& t, const glm::vec3& to, float duration);

    // Kills every active tween whose target is `target`; returns how many.
    static int Kill(const Object* target, bool complete = false);
    // Active tweens of the current world.
    static size_t ActiveCount();

private:
    static Tween Start(std::shared_ptr<TweenCore> core, Object* target, float duration);
};

}  // namespace engine
