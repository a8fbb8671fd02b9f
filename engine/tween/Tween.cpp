/*
 * Creates tweens and lets callers steer them through handles. The factories wrap a getter and a
 * setter in a core, and Start gives it to the current world's TweenSystem, which advances it from
 * then on. Handle and system share that core, so a setter chained after a factory takes effect
 * before the first step.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/internal/TweenSystem.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    if (m_core) m_core->ease = ease;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (m_core) m_core->unscaled = unscaled;
    return *this;
}

// On a tween that has already ended the function is stored but not run.
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (m_core) m_core->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) const {
    // The check keeps a finished tween from completing twice and leaves one alone whose target is
    // destroyed.
    if (!m_core || !m_core->IsActive()) return;
    if (complete) {
        TweenSystem::Finish(*m_core);
    } else {
        m_core->Stop();
    }
}

Until Tween::WaitForCompletion() const {
    // The condition holds its own share of the core, so it stays valid after this handle is gone.
    // An empty handle counts as done at once.
    std::shared_ptr<TweenCore> core = m_core;
    return Until([core] { return !core || !core->IsActive(); });
}

Tween Tweens::Start(std::shared_ptr<TweenCore> core, Object* target, float duration) {
    World* world = World::Current();
    if (!world) {
        Log::Error("[Tweens] A tween can't start: there is no world");
        return Tween();
    }
    core->target = target;
    // Recorded separately because a null reference alone can't tell a tween made without a target
    // from one whose target was destroyed; IsActive needs the difference.
    core->hasTarget = target != nullptr;
    // With a duration of 0 ticks the first advance goes straight to Finish, so the progress
    // division never sees a zero divisor.
    core->durationTicks = Time::ToTicks(duration);
    world->GetSystem<TweenSystem>().Add(core);
    // Moved only now, after Add has received its own copy of the pointer.
    return Tween(std::move(core));
}

Tween Tweens::Alpha(Object* target, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set, float to,
                    float duration) {
    return To<float>(
        target, [get] { return get().a; },
        [get, set](const float& a) {
            // The colour is read afresh at each step, so changes made to red, green and blue
            // meanwhile survive.
            glm::vec4 c = get();
            c.a = a;
            set(c);
        },
        to, duration);
}

Tween Tweens::LocalMove(Transform& t, const glm::vec3& to, float duration) {
    // The raw pointer captured below is also the tween's target: once the transform is destroyed
    // the tween is inactive and the lambdas are no longer called.
    Transform* p = &t;
    return To<glm::vec3>(
        p, [p] { return p->localPosition(); }, [p](const glm::vec3& v) { p->SetLocalPosition(v); }, to, duration);
}

namespace {

Tween LocalAxis(Transform& t, int axis, float to, float duration) {
    Transform* p = &t;
    return Tweens::To<float>(
        p, [p, axis] { return p->localPosition()[axis]; },
        [p, axis](const float& v) {
            // Only one axis is replaced in the current position, so LocalMoveX and LocalMoveY can
            // run on the same transform at once.
            glm::vec3 pos = p->localPosition();
            pos[axis] = v;
            p->SetLocalPosition(pos);
        },
        to, duration);
}

}  // namespace

Tween Tweens::LocalMoveX(Transform& t, float to, float duration) {
    return LocalAxis(t, 0, to, duration);
}
Tween Tweens::LocalMoveY(Transform& t, float to, float duration) {
    return LocalAxis(t, 1, to, duration);
}
Tween Tweens::LocalMoveZ(Transform& t, float to, float duration) {
    return LocalAxis(t, 2, to, duration);
}

Tween Tweens::Move(Transform& t, const glm::vec3& to, float duration) {
    Transform* p = &t;
    return To<glm::vec3>(
        p, [p] { return p->position(); }, [p](const glm::vec3& v) { p->SetPosition(v); }, to, duration);
}

Tween Tweens::Scale(Transform& t, const glm::vec3& to, float duration) {
    Transform* p = &t;
    return To<glm::vec3>(
        p, [p] { return p->localScale(); }, [p](const glm::vec3& v) { p->SetLocalScale(v); }, to, duration);
}

int Tweens::Kill(const Object* target, bool complete) {
    World* world = World::Current();
    // A null target matches nothing, so tweens made without a target can't be killed this way.
    if (!world || !target) return 0;
    TweenSystem* sys = world->FindSystem<TweenSystem>();
    return sys ? sys->KillTarget(target, complete) : 0;
}

size_t Tweens::ActiveCount() {
    World* world = World::Current();
    TweenSystem* sys = world ? world->FindSystem<TweenSystem>() : nullptr;
    return sys ? sys->ActiveCount() : 0;
}

}  // namespace engine
