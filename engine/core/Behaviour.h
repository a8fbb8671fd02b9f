#pragma once
// Behaviour: a component that can be enabled, with the frame hooks, routines and delayed calls
// by method name. Update and LateUpdate run from a flat list in creation order.

#include "engine/core/Component.h"
#include "engine/core/Methods.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>

namespace engine {

class Collider;
struct Collision;
struct PointerEvent;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const override;

    // Starts a routine owned by this behaviour: it stops when the behaviour is destroyed or its
    // object is deactivated. Refused (empty handle, warning) on an inactive object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls the named method (see Methods) after `seconds` of game time, then every
    // `repeatRate` seconds when that is above zero. An unknown name is logged when due.
    void Invoke(std::string method, double seconds);
    // A float stands for the decimal it was written as (Time::DecimalSeconds).
    void Invoke(std::string method, float seconds) { Invoke(std::move(method), Time::DecimalSeconds(seconds)); }
    void InvokeRepeating(std::string method, double seconds, double repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // False once the default OnTriggerStay / OnCollisionStay has run: the type has no such hook.
    bool HasTriggerStayHook() const { return !m_frame->noTriggerStay; }
    bool HasCollisionStayHook() const { return !m_frame->noCollisionStay; }

    // Calls a registered method now; false (and nothing happens) when none fits.
    bool CallMethod(std::string_view method, const MethodArg& arg = {}) { return Methods::Call(*this, method, arg); }

    // Frame hooks, called by the world. The default Update and LateUpdate take the behaviour off
    // that hook's list, so the world stops calling it: an override must never call
    // Behaviour::Update() or Behaviour::LateUpdate().
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnTriggerEnter(Collider&) {}
    // The default stay hooks mark the behaviour, and the physics stops calling them; an override
    // must never call Behaviour::OnTriggerStay() or Behaviour::OnCollisionStay().
    virtual void OnTriggerStay(Collider&);
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&);
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}

protected:
    // Engine components that have no per-frame work pass FrameHooks::None to stay out of the
    // update list.
    enum class FrameHooks { All, None };
    explicit Behaviour(FrameHooks hooks = FrameHooks::All) : m_wantsFrameHooks(hooks == FrameHooks::All) {}
    Behaviour(const Behaviour&) = default;

private:
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;

    bool IsBehaviour() const override { return true; }
    bool IsEnabledSelf() const override { return m_enabled; }

    bool m_enabled = true;
    bool m_wantsFrameHooks = true;
    // The world's bookkeeping of this behaviour.
    struct Runtime {
        bool started = false;
        // Cached: started, enabled and active in hierarchy; the update loop reads only this.
        bool canUpdate = false;
        uint32_t startSlot = UINT32_MAX;  // index in the world's start queue while queued
        uint32_t routineCount = 0;
        uint32_t updateSlot = UINT32_MAX;  // slots in the world's Update / LateUpdate lists
        uint32_t lateSlot = UINT32_MAX;
        bool registered = false;       // counted by the world (and listed, with frame hooks)
        bool noTriggerStay = false;    // the default OnTriggerStay ran
        bool noCollisionStay = false;  // the default OnCollisionStay ran
    };
    RuntimeState<Runtime> m_frame;

    void RefreshCanUpdate();
};

}  // namespace engine
