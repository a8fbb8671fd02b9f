/*
 * Connects a behaviour to the current world's update lists, start queue, routine scheduler and
 * delayed calls. The default frame hooks take the behaviour off their lists when first called,
 * which leaves overriding types as the ones still visited. SetEnabled runs the enable hooks and
 * then refreshes the cached flag that the update loop reads. Most world access tolerates a missing
 * world by doing nothing.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Behaviour::~Behaviour() {
    // Templates and objects freed without teardown still leave the world's lists.
    if (World* w = World::Current(); w && m_frame->registered) w->OnBehaviourRemoved(*this);
}

void Behaviour::Update() {
    // Remove puts a placeholder in the slot instead of erasing it, so the indices held by other
    // behaviours stay valid.
    if (World* w = World::Current()) w->m_updateList.Remove(m_frame->updateSlot);
}

void Behaviour::LateUpdate() {
    if (World* w = World::Current()) w->m_lateList.Remove(m_frame->lateSlot);
}

void Behaviour::OnTriggerStay(Collider&) {
    m_frame->noTriggerStay = true;
}

void Behaviour::OnCollisionStay(const Collision&) {
    m_frame->noCollisionStay = true;
}

bool Behaviour::IsActiveAndEnabled() const {
    return m_enabled && Component::IsActiveAndEnabled();
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    GameObject* go = &gameObject();
    // The new flag is already stored here, so on an inactive or not yet awoken object the change
    // is remembered but no hook runs from this call.
    if (!go->m_lifecycleLive || !go->activeInHierarchy() || !m_live->awoken) return;
    if (enabled) {
        if (!m_live->enabledCalled) {
            // Set before the hook runs, so that an OnEnable which disables its own behaviour still
            // gets the matching OnDisable.
            m_live->enabledCalled = true;
            OnEnable();
        }
        // Start is queued only while it has not yet run; enabling again later calls OnEnable but
        // not Start.
        if (!m_frame->started) {
            if (World* w = World::Current()) w->QueueStart(*this);
        }
    } else if (m_live->enabledCalled) {
        m_live->enabledCalled = false;
        OnDisable();
    }
    // Recomputed from the stored state rather than the argument, because a hook above may have
    // switched the behaviour again.
    RefreshCanUpdate();
}

void Behaviour::RefreshCanUpdate() {
    // Requiring started keeps Update from running before Start. Any change to one of these inputs
    // needs another refresh, since the loop sees only the cached result.
    m_frame->canUpdate =
        m_frame->started && m_enabled && m_wantsFrameHooks && !IsDestroyRequested() && gameObject().activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!gameObject().activeInHierarchy()) {
        Log::Warn("Routine couldn't be started because the game object '{0}' is inactive", gameObject().name());
        return {};
    }
    return World::Current()->routines().Start(std::move(routine), this, {});
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    handle.Stop();
}

void Behaviour::StopAllRoutines() {
    // With no routines owned, neither the world nor its scheduler is touched, so this works
    // without a world.
    if (m_frame->routineCount > 0) World::Current()->routines().StopOwnedBy(this);
}

void Behaviour::Invoke(std::string method, double seconds) {
    // A repeat rate of zero marks a one-shot call.
    InvokeRepeating(std::move(method), seconds, 0.0);
}

void Behaviour::InvokeRepeating(std::string method, double seconds, double repeatRate) {
    World* w = World::Current();
    if (!w) return;
    // The due time is absolute: 2 seconds requested at tick T is stored as T + ToTicks(2). A
    // negative repeat rate becomes 0, the same as one-shot.
    w->AddDelayedCall({Ref<Behaviour>(this), std::move(method), Time::ticks() + Time::ToTicks(seconds),
                       repeatRate > 0.0 ? Time::ToTicks(repeatRate) : 0});
}

void Behaviour::CancelInvoke() {
    // The final true asks for every method name; the named overload passes false to match just
    // one.
    if (World* w = World::Current()) w->CancelDelayedCalls(*this, {}, true);
}

void Behaviour::CancelInvoke(std::string_view method) {
    if (World* w = World::Current()) w->CancelDelayedCalls(*this, method, false);
}

bool Behaviour::IsInvoking(std::string_view method) const {
    World* w = World::Current();
    return w && w->HasDelayedCall(*this, method, false);
}

bool Behaviour::IsInvoking() const {
    World* w = World::Current();
    return w && w->HasDelayedCall(*this, {}, true);
}

}  // namespace engine
