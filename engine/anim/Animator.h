#pragma once
// Animator: runs an AnimatorController on its object. It keeps the parameter values, the
// current state and its time; each frame (step 8, AnimatorSystem) it takes the transitions
// whose conditions hold, advances the state by frame time x speed x state speed, delivers the
// clip's events that playback crossed, and poses the animated objects.
//
// Events are calls by method name (Methods) to the behaviours of the animator's object, each
// exactly once per crossing of its time: an event at time 0 fires on entering the state, and
// a looping state fires its events again on every loop. An event that no behaviour takes is
// logged once per animator, clip and name.
//
// Transitions are immediate (no cross-fade). Playback runs forwards only: negative speeds
// count as zero. The state and parameters are kept while the animator is switched off.

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerRef.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeState.h"
#include "engine/core/SlotList.h"
#include "engine/core/WorldSystem.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class ComponentRegistry;
class Transform;

struct AnimatorStateInfo {
    std::string_view name;        // empty when there is no state
    int index = -1;               // state index in the controller
    float normalizedTime = 0.0f;  // state time / clip length; counts loops (1.5 = half into the second)
    float length = 0.0f;          // seconds of the state's clip
    bool loop = false;
};

class Animator final : public Behaviour {
public:
    // A clone shares the controller and copies the playback speed; it starts from the
    // controller's defaults and binds to its own hierarchy.
    Animator() : Behaviour(FrameHooks::None) {}
    ~Animator() override;

    // Playback speed multiplier of the whole animator.
    float speed = 1.0f;

    const std::shared_ptr<AnimatorController>& controller() const { return m_controller; }
    // Resets the parameters to their defaults; the default state is entered on the next step.
    void SetController(std::shared_ptr<AnimatorController> controller);
    // The controller's clips in order (empty without a controller).
    const std::vector<std::shared_ptr<AnimationClip>>& clips() const;

    // Parameters by name. An unknown name or a parameter of another type is logged and ignored;
    // the getters then return 0 / false.
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken, or until reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    AnimatorStateInfo GetCurrentState() const;
    bool IsInState(std::string_view stateName) const { return GetCurrentState().name == stateName; }
    // Enters the named state at the given normalized time; its events at that time fire on the
    // next step. An unknown name is logged and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);

    // Looks the animated objects up again (after the hierarchy changed).
    void Rebind() { m_run->bindings.clear(); }

    // Advances by `seconds` of game time now (the system calls this with the frame time).
    void Advance(double seconds);

    std::unique_ptr<Component> Clone() const override { return CloneAs<Animator>(); }

protected:
    // Takes the controller named by scene data, unless one is set already.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;
    friend void RegisterAnimComponents(ComponentRegistry& registry);

    struct ParamValue {
        int i = 0;
        float f = 0.0f;
        bool b = false;
    };

    void AdvanceTicks(double ticks);
    int FindParam(std::string_view name, ParameterType type, const char* action) const;
    void ResetParameters();
    // Gives every parameter of the controller a value (its default when it has none yet).
    void EnsureParams() const;
    bool EnsureState();
    void EnterState(int index, double startTicks);
    bool ConditionsHold(const AnimatorTransition& t) const;
    // Ticks of state time from now until the transition's exit time; 0 when reached.
    double TicksToExit(const AnimatorTransition& t) const;
    const AnimatorTransition* FindReadyTransition() const;
    const AnimatorTransition* FindNextExit(double& ticksToExit) const;
    void TakeTransition(const AnimatorTransition& t);
    // Moves the current state's time by `ticks`, delivering the events crossed. False when an
    // event handler changed the state (the rest of the frame's advance is dropped).
    bool AdvanceState(double ticks);
    void DeliverEvent(const AnimationClip& clip, const AnimationEvent& event);
    void ApplyPose();
    const std::vector<Ref<Transform>>& BindingsFor(int clipIndex);
    double StateLengthTicks() const;

    std::shared_ptr<AnimatorController> m_controller;
    AnimatorControllerRef m_controllerAsset;  // from scene data

    // Playback: a copy starts from the controller's defaults.
    struct Runtime {
        // One per controller parameter, filled with the defaults on first use (EnsureParams).
        mutable std::vector<ParamValue> params;
        int state = -1;
        double stateTicks = 0.0;      // state time in ticks (Time::kTicksPerSecond), counts loops
        bool entryPending = false;    // next advance includes the state's start time
        uint32_t playGeneration = 0;  // grows on every state entry

        // Per clip index: the transform each curve drives (empty Ref when the path is missing).
        std::vector<std::vector<Ref<Transform>>> bindings;
        std::vector<bool> bound;
        // Reused buffers for event delivery.
        std::vector<AnimationEvent> dueEvents;
        std::vector<Behaviour*> targets;
        std::vector<std::pair<const AnimationClip*, std::string>> reported;

        size_t slot = SIZE_MAX;  // index in the system's list while enabled
    };
    RuntimeState<Runtime> m_run;
    static size_t& SlotOf(Animator& a) { return a.m_run->slot; }
};

// Steps every enabled animator in step 8, in the order they were enabled.
class AnimatorSystem final : public WorldSystem {
public:
    SystemSlot Slot() const override { return SystemSlot::Animators; }
    void Step(World& world) override;

    size_t count() const { return m_animators.count(); }

private:
    friend class Animator;
    void Add(Animator& a) { m_animators.Add(a); }
    void Remove(Animator& a);

    SlotList<Animator, &Animator::SlotOf> m_animators;
    bool m_stepping = false;
};

}  // namespace engine
