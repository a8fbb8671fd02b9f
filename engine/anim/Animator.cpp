/*
 * Plays animation state machines: AnimatorSystem::Step hands each enabled animator the frame's
 * ticks, and AdvanceTicks spends them on state time and transitions, delivers the clip events
 * passed on the way and then writes the pose to the transforms. The playback data lives in m_run:
 * the current state and its time, the parameter values in the order of the controller's
 * definitions, and the bindings from curves to transforms. Event handlers run in the middle of a
 * step and may call Play or SetController, so playGeneration counts state entries and controller
 * changes, and a changed number ends that step early.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Bounds the hops in AdvanceTicks: two states whose transitions to each other both hold would
// otherwise swap forever within one frame.
constexpr int kMaxTransitionsPerStep = 4;
// Loops of one state whose events are delivered in one step; a longer frame skips the rest.
constexpr int kMaxLoopsPerStep = 16;
constexpr double kTicks = double(Time::kTicksPerSecond);

const char* TypeName(ParameterType t) {
    switch (t) {
        case ParameterType::Int:
            return "int";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Float:
            return "float";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Clip lengths and event times both go through this conversion, so an event placed exactly at a
// clip's end compares equal to the length.
double ToTicks(float seconds) {
    return double(Time::ToTicks(seconds));
}

}  // namespace

// --- lifetime ---

Animator::~Animator() {
    // SIZE_MAX marks an animator that is not in the system's list. For the others the world or the
    // system may already be gone at this point, hence the two lookups that can come back empty.
    if (m_run->slot == SIZE_MAX) return;
    if (World* w = World::Current())
        if (auto* sys = w->FindSystem<AnimatorSystem>()) sys->Remove(*this);
}

// Goes through SetController so that the parameters get their defaults. A controller set by code
// before this point wins over the one from the scene data.
void Animator::Awake() {
    if (!m_controller && m_controllerAsset.controller) SetController(m_controllerAsset.controller);
}

void Animator::OnEnable() {
    World::Current()->GetSystem<AnimatorSystem>().Add(*this);
}

// Leaves the system's list and nothing more: state, time and parameters stay in m_run.
void Animator::OnDisable() {
    if (World* w = World::Current())
        if (auto* sys = w->FindSystem<AnimatorSystem>()) sys->Remove(*this);
}

// State -1 means that none has been entered, and the next step's EnsureState picks the default.
// The new generation stops an AdvanceState that is delivering events further up the stack. Cached
// bindings are indexed by the old controller's clips, hence the Rebind. A null controller is
// allowed and leaves no parameters.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    m_controller = std::move(controller);
    ResetParameters();
    m_run->state = -1;
    m_run->stateTicks = 0.0;
    m_run->entryPending = false;
    ++m_run->playGeneration;
    Rebind();
}

// The static empty list gives callers a valid reference even without a controller.
const std::vector<std::shared_ptr<AnimationClip>>& Animator::clips() const {
    static const std::vector<std::shared_ptr<AnimationClip>> kNone;
    return m_controller ? m_controller->clips() : kNone;
}

// --- parameters ---

void Animator::ResetParameters() {
    m_run->params.clear();
    EnsureParams();
}

// Fills in defaults only for definitions that have no value yet: with two values and three
// definitions, just index 2 is added and the first two keep what was set. This lets a controller
// gain parameters at its end while animators are using it. Code that indexes m_run->params with a
// definition's index must call this first.
void Animator::EnsureParams() const {
    if (!m_controller) return;
    const auto& defs = m_controller->parameters();
    for (size_t i = m_run->params.size(); i < defs.size(); ++i) {
        const AnimatorParameter& p = defs[i];
        ParamValue v;
        v.f = p.defaultValue;
        v.i = int(std::lround(p.defaultValue));
        // A trigger starts unset whatever its default: a default of 1 gives true for a Bool but
        // false for a Trigger.
        v.b = p.defaultValue != 0.0f && p.type == ParameterType::Bool;
        m_run->params.push_back(v);
    }
}

// The common gate of the setters and getters: a missing controller, an unknown name or the wrong
// type logs a warning and gives -1, on which setters do nothing and getters return zero or false.
// `action` is the verb for the message. An index that is returned is valid in m_run->params,
// because EnsureParams runs last.
int Animator::FindParam(std::string_view name, ParameterType type, const char* action) const {
    const std::string& owner = gameObject().name();
    if (!m_controller) {
        Log::Warn("Animator on '{0}' has no controller: cannot {1} parameter '{2}'", owner, action, name);
        return -1;
    }
    const int index = m_controller->FindParameter(name);
    if (index < 0) {
        Log::Warn("Animator on '{0}': parameter '{1}' does not exist", owner, name);
        return -1;
    }
    const ParameterType actual = m_controller->parameters()[size_t(index)].type;
    if (actual != type) {
        Log::Warn("Animator on '{0}': parameter '{1}' is a {2}, not a {3}", owner, name, TypeName(actual),
                  TypeName(type));
        return -1;
    }
    EnsureParams();
    return index;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = FindParam(name, ParameterType::Int, "set"); i >= 0) m_run->params[size_t(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = FindParam(name, ParameterType::Int, "read");
    return i >= 0 ? m_run->params[size_t(i)].i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = FindParam(name, ParameterType::Bool, "set"); i >= 0) m_run->params[size_t(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = FindParam(name, ParameterType::Bool, "read");
    return i >= 0 && m_run->params[size_t(i)].b;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = FindParam(name, ParameterType::Float, "set"); i >= 0) m_run->params[size_t(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = FindParam(name, ParameterType::Float, "read");
    return i >= 0 ? m_run->params[size_t(i)].f : 0.0f;
}
// Triggers share the `b` field with Bools. The flag stays up across frames until a transition with
// a condition on it is taken, ResetTrigger clears it or the parameters are reset.
void Animator::SetTrigger(std::string_view name) {
    if (int i = FindParam(name, ParameterType::Trigger, "set"); i >= 0) m_run->params[size_t(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = FindParam(name, ParameterType::Trigger, "reset"); i >= 0) m_run->params[size_t(i)].b = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = FindParam(name, ParameterType::Trigger, "read");
    return i >= 0 && m_run->params[size_t(i)].b;
}

// --- states ---

double Animator::StateLengthTicks() const {
    // A state without a clip (or with an empty one) measures its exit time against one second.
    const AnimatorState& s = m_controller->states()[size_t(m_run->state)];
    if (s.clip >= 0 && size_t(s.clip) < m_controller->clips().size()) {
        const auto& clip = m_controller->clips()[size_t(s.clip)];
        if (clip && clip->length() > 0.0f) return ToTicks(clip->length());
    }
    return kTicks;
}

AnimatorStateInfo Animator::GetCurrentState() const {
    AnimatorStateInfo info;
    if (!m_controller) return info;
    // Before the first step the default state is the one about to play, at time 0.
    const int index = m_run->state >= 0 ? m_run->state : m_controller->defaultState();
    const auto& states = m_controller->states();
    // Without a valid state the caller gets a default AnimatorStateInfo.
    if (index < 0 || size_t(index) >= states.size()) return info;
    const AnimatorState& s = states[size_t(index)];
    info.name = s.name;
    info.index = index;
    info.loop = s.loop;
    if (s.clip >= 0 && size_t(s.clip) < m_controller->clips().size() && m_controller->clips()[size_t(s.clip)])
        info.length = m_controller->clips()[size_t(s.clip)]->length();
    // Not wrapped for loops: a looping 2 s clip that has played for 5 s reports 2.5.
    // StateLengthTicks indexes with m_run->state, so it must not be called while that is -1.
    if (m_run->state >= 0) info.normalizedTime = float(m_run->stateTicks / StateLengthTicks());
    return info;
}

// entryPending makes the next AdvanceState include events lying exactly at startTicks. The
// generation goes up even when the same state is entered again, which is how an event loop in
// progress notices a restart.
void Animator::EnterState(int index, double startTicks) {
    m_run->state = index;
    m_run->stateTicks = startTicks;
    m_run->entryPending = true;
    ++m_run->playGeneration;
}

// Keeps a valid state as it is. Otherwise it enters the default state, or state 0 if the default
// is out of range. False means that there is nothing to play.
bool Animator::EnsureState() {
    if (!m_controller || m_controller->states().empty()) return false;
    if (m_run->state >= 0 && size_t(m_run->state) < m_controller->states().size()) return true;
    const int d = m_controller->defaultState();
    EnterState(d >= 0 && size_t(d) < m_controller->states().size() ? d : 0, 0.0);
    return true;
}

// The start is given in state lengths: 0.25 in a state of 2 s begins at 0.5 s, and negative values
// begin at 0. An unknown name leaves the current playback untouched.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int index = m_controller ? m_controller->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warn("Animator on '{0}': no state named '{1}'", gameObject().name(), stateName);
        return;
    }
    m_run->state = index;  // so that the length below is the new state's
    EnterState(index, std::max(0.0, double(normalizedTime)) * StateLengthTicks());
}

// --- transitions ---

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // Every condition must hold, so a transition without conditions always passes. A parameter
    // index out of range fails the transition, and TakeTransition relies on that when it indexes
    // without a check.
    const auto& params = m_controller->parameters();
    EnsureParams();
    for (const AnimatorCondition& c : t.conditions) {
        if (c.parameter < 0 || size_t(c.parameter) >= params.size()) return false;
        const ParamValue& v = m_run->params[size_t(c.parameter)];
        const ParameterType type = params[size_t(c.parameter)].type;
        const float number = type == ParameterType::Int ? float(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case ConditionMode::Less:
                ok = number < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = number == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = number != c.threshold;
                break;
            case ConditionMode::True:
                ok = v.b;
                break;
            case ConditionMode::False:
                ok = !v.b;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// State time left until the exit point, or 0 once it is reached or passed. Example for a looping
// state of 1,000 ticks with exitTime 0.25, now at 1,600: the target is 250 + 1,000 = 1,250,
// already behind, so it moves on to 2,250 and 650 remain. Without a loop, or from exitTime 1
// upwards, the target counts from the state's entry, and once passed it stays reached.
double Animator::TicksToExit(const AnimatorTransition& t) const {
    if (!t.hasExitTime) return 0.0;
    // Within a tick counts as reached: advancing exactly to an exit point may round either way.
    constexpr double kSlack = 1.0;
    const double len = StateLengthTicks();
    const AnimatorState& s = m_controller->states()[size_t(m_run->state)];
    double target = double(t.exitTime) * len;
    if (s.loop && t.exitTime < 1.0f) {
        // Below 1 on a looping state: the exit point of the current loop, or of the next one
        // when this loop has passed it.
        target += std::floor(m_run->stateTicks / len) * len;
        // The slack keeps an exit point reached with a rounding error from being pushed a whole
        // loop ahead.
        if (target < m_run->stateTicks - kSlack) target += len;
    }
    const double d = target - m_run->stateTicks;
    return d <= kSlack ? 0.0 : d;
}

// The first match in the controller's order wins. Transitions from any state skip those that lead
// to the current state, since they would restart it for as long as their conditions hold. One that
// names the current state as its source may still lead back to it.
const AnimatorTransition* Animator::FindReadyTransition() const {
    for (const AnimatorTransition& t : m_controller->transitions()) {
        if (t.from != m_run->state && !(t.from == AnimatorTransition::kAnyState && t.to != m_run->state)) continue;
        if (!ConditionsHold(t)) continue;
        if (t.hasExitTime && TicksToExit(t) > 0.0) continue;
        return &t;
    }
    return nullptr;
}

// Finds the nearest exit point ahead among the transitions whose conditions hold now; on a tie the
// earlier one in the list is kept. Null comes with an infinite distance. AdvanceTicks uses the
// result only to know how far to play: a handler on the way may change parameters, so the next hop
// searches again.
const AnimatorTransition* Animator::FindNextExit(double& ticksToExit) const {
    const AnimatorTransition* best = nullptr;
    ticksToExit = std::numeric_limits<double>::infinity();
    for (const AnimatorTransition& t : m_controller->transitions()) {
        if (!t.hasExitTime) continue;
        if (t.from != m_run->state && !(t.from == AnimatorTransition::kAnyState && t.to != m_run->state)) continue;
        if (!ConditionsHold(t)) continue;
        const double d = TicksToExit(t);
        if (d < ticksToExit) {
            ticksToExit = d;
            best = &t;
        }
    }
    return best;
}

// Clears only the triggers this transition asks about, so others stay set for later ones. Call it
// only after ConditionsHold has passed, which proves the indices.
void Animator::TakeTransition(const AnimatorTransition& t) {
    const auto& params = m_controller->parameters();
    EnsureParams();
    for (const AnimatorCondition& c : t.conditions)
        if (params[size_t(c.parameter)].type == ParameterType::Trigger) m_run->params[size_t(c.parameter)].b = false;
    EnterState(t.to, 0.0);
}

// --- playback ---

void Animator::Advance(double seconds) {
    // Negative time counts as zero. A step of zero still takes ready transitions, delivers events
    // at a state's entry and writes the pose.
    AdvanceTicks(std::max(0.0, seconds) * kTicks);
}

// Splits the step at exit points so that time left over carries into the next state. `budget` is
// animator time, and a state's own speed converts it: with 1,000 ticks left, a state speed of 2
// and an exit 600 state ticks away, the state plays 600, which costs 300, and 700 remain for what
// follows.
void Animator::AdvanceTicks(double ticks) {
    if (!EnsureState()) return;
    const AnimatorController* controller = m_controller.get();
    double budget = ticks * double(std::max(0.0f, speed));  // animator time still to play
    bool playing = true;
    // Taking a transition and playing up to an exit point each use one hop. The extra last hop
    // ignores transitions and just plays the remaining time, so the budget is spent even at the
    // limit.
    for (int hop = 0; playing && hop <= kMaxTransitionsPerStep; ++hop) {
        if (hop < kMaxTransitionsPerStep) {
            if (const AnimatorTransition* t = FindReadyTransition()) {
                TakeTransition(*t);
                continue;
            }
        }
        const double rate = std::max(0.0f, m_controller->states()[size_t(m_run->state)].speed);
        const double stateBudget = budget * rate;
        double toExit = 0.0;
        const AnimatorTransition* next = hop < kMaxTransitionsPerStep ? FindNextExit(toExit) : nullptr;
        // A state speed of 0 holds the state, and testing it here also guards the division below.
        if (next && rate > 0.0 && toExit <= stateBudget) {
            playing = AdvanceState(toExit);
            budget -= toExit / rate;
            continue;  // the next hop takes the transition
        }
        playing = AdvanceState(stateBudget);
        break;
    }
    // After a handler has swapped the controller the pose waits for the next step. After a Play
    // from a handler the controller is the same, so the new state's pose is written at its start
    // time.
    if (m_controller.get() == controller && m_run->state >= 0) ApplyPose();
}

// Moves the state's time and delivers the events passed. Returns false when a handler changed what
// is playing, and the caller then drops the rest of the step.
bool Animator::AdvanceState(double ticks) {
    const AnimatorState& state = m_controller->states()[size_t(m_run->state)];
    const double from = m_run->stateTicks;
    const double to = from + ticks;
    const bool inclusive = m_run->entryPending;
    m_run->entryPending = false;
    // Stored before any handler runs, so that a start time set by Play from within a handler is
    // not overwritten.
    m_run->stateTicks = to;
    if (state.clip < 0 || size_t(state.clip) >= m_controller->clips().size()) return true;
    const AnimationClip* clip = m_controller->clips()[size_t(state.clip)].get();
    if (!clip || clip->events().empty()) return true;

    // Collect first: a handler may add events to the clip or change the state.
    m_run->dueEvents.clear();
    // The range excludes its start and includes its end, so an event on the border of two steps
    // fires once: with steps 0 to 100 and 100 to 200, one at 100 belongs to the first. Only a
    // fresh entry includes the start, or an event at time 0 would be missed.
    auto crossed = [&](double at) { return (at > from || (inclusive && at == from)) && at <= to; };
    const double len = ToTicks(clip->length());
    // A still pose has no range to cross, and the loop arithmetic further down divides by the
    // length.
    if (len <= 0.0) {
        if (inclusive)
            for (const AnimationEvent& e : clip->events())
                if (e.time == 0.0f) m_run->dueEvents.push_back(e);
    } else if (!state.loop) {
        for (const AnimationEvent& e : clip->events()) {
            const double at = ToTicks(e.time);
            if (e.time >= 0.0f && at <= len && crossed(at)) m_run->dueEvents.push_back(e);
        }
    } else {
        // Loop k holds the event at k * len + time; an event at the very end and one at 0 both
        // fire when a loop wraps.
        const double firstLoop = std::max(0.0, std::floor(from / len) - 1.0);
        // Example with length 100, playing from 250 to 420: loops 1 to 4 are searched, an event at
        // 30 fires at 330 only, and one at 100 fires at 300 and 400. The search starts a loop
        // early because that loop's end event may lie exactly at `from`, which counts on entry.
        // The cap limits events only, as the state's time has already moved the full way.
        const double lastLoop = std::min(std::floor(to / len), firstLoop + kMaxLoopsPerStep);
        for (double k = firstLoop; k <= lastLoop; k += 1.0)
            for (const AnimationEvent& e : clip->events()) {
                const double at = k * len + ToTicks(e.time);
                if (e.time >= 0.0f && ToTicks(e.time) <= len && crossed(at)) m_run->dueEvents.push_back(e);
            }
    }
    if (m_run->dueEvents.empty()) return true;

    // Handlers may swap the controller: this copy keeps it and its clips alive until we return.
    const std::shared_ptr<AnimatorController> controller = m_controller;
    const uint32_t generation = m_run->playGeneration;
    for (size_t i = 0; i < m_run->dueEvents.size(); ++i) {
        DeliverEvent(*clip, m_run->dueEvents[i]);
        // Events still due belong to what was playing before, so they are dropped.
        if (m_run->playGeneration != generation || m_controller != controller || m_run->state < 0) return false;
    }
    return true;
}

// Offers the event to every other behaviour on the object, leaving out those about to be
// destroyed. If none takes it, the error is logged once for each pair of clip and event name, so a
// looping clip does not fill the log.
void Animator::DeliverEvent(const AnimationClip& clip, const AnimationEvent& event) {
    // Behaviours are gathered first: a handler may add components to the object.
    m_run->targets.clear();
    for (const auto& c : gameObject().components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b != this && !b->IsDestroyRequested())
            m_run->targets.push_back(b);
    bool taken = false;
    for (Behaviour* b : m_run->targets) {
        try {
            // The call stands left of the `||` on purpose: the other way round, the first
            // behaviour to take the event would keep the rest from getting it.
            taken = Methods::Call(*b, event.functionName, event.parameter) || taken;
        } catch (...) {
            // A handler that throws did exist, so the event counts as taken, and the remaining
            // behaviours still get their call.
            taken = true;
            ReportHookException(*b, "animation event '" + event.functionName + "'");
        }
    }
    if (taken) return;
    for (const auto& [c, name] : m_run->reported)
        if (c == &clip && name == event.functionName) return;
    m_run->reported.emplace_back(&clip, event.functionName);
    Log::Error("Animator on '{0}': no behaviour takes the event '{1}' of clip '{2}'", gameObject().name(),
               event.functionName, clip.name());
}

// Looks up the targets of a clip's curves on first use and caches them by clip index. A change in
// the number of clips throws the whole cache away.
const std::vector<Ref<Transform>>& Animator::BindingsFor(int clipIndex) {
    const auto& clips = m_controller->clips();
    if (m_run->bindings.size() != clips.size()) {
        m_run->bindings.assign(clips.size(), {});
        m_run->bound.assign(clips.size(), false);
    }
    auto& list = m_run->bindings[size_t(clipIndex)];
    if (m_run->bound[size_t(clipIndex)]) return list;
    // Marked before the lookup and regardless of its result, so a path that is not found is warned
    // about once and not searched again every frame.
    m_run->bound[size_t(clipIndex)] = true;
    const AnimationClip& clip = *clips[size_t(clipIndex)];
    list.clear();
    for (const AnimationCurve& curve : clip.curves()) {
        Transform* t = curve.path.empty() ? &transform() : nullptr;
        if (!t) {
            if (GameObject* target = gameObject().Find(curve.path))
                t = &target->transform();
            else
                Log::Warn("Animator on '{0}': clip '{1}' animates '{2}', which is not below it", gameObject().name(),
                          clip.name(), curve.path);
        }
        // Added even when null: entry i must belong to curve i, as ApplyPose reads the two lists
        // side by side.
        list.emplace_back(t);
    }
    return list;
}

void Animator::ApplyPose() {
    const AnimatorState& state = m_controller->states()[size_t(m_run->state)];
    if (state.clip < 0 || size_t(state.clip) >= m_controller->clips().size()) return;
    const AnimationClip* clip = m_controller->clips()[size_t(state.clip)].get();
    if (!clip || clip->curves().empty()) return;
    const auto& bindings = BindingsFor(state.clip);
    const double len = ToTicks(clip->length());
    double t = 0.0;
    // At 5 s into a clip of 2 s, a looping state samples 1 s, while one without a loop holds the
    // pose at 2 s.
    if (len > 0.0) t = state.loop ? std::fmod(m_run->stateTicks, len) : std::min(m_run->stateTicks, len);
    const float seconds = float(t / kTicks);
    const auto& curves = clip->curves();
    // The second bound covers curves added to the clip after it was bound; they have no target
    // until the bindings are rebuilt.
    for (size_t i = 0; i < curves.size() && i < bindings.size(); ++i) {
        Transform* target = bindings[i].Get();
        if (!target) continue;
        const glm::vec3 v = curves[i].Evaluate(seconds);
        switch (curves[i].property) {
            case CurveProperty::Position:
                target->SetLocalPosition(v);
                break;
            case CurveProperty::Rotation:
                target->SetLocalEulerAngles(v);
                break;
            case CurveProperty::Scale:
                target->SetLocalScale(v);
                break;
        }
    }
}

// --- system ---

void AnimatorSystem::Remove(Animator& a) {
    m_animators.Remove(a);
    // A handler can disable or destroy an animator during Step, which walks the list by index.
    // Compacting then would shift entries under it, so the gap stays until the step ends.
    if (!m_stepping) m_animators.Compact();
}

void AnimatorSystem::Step(World&) {
    const double ticks = double(Time::deltaTicks());
    m_stepping = true;
    // Animators enabled during the step wait for the next frame.
    const size_t count = m_animators.size();
    // An entry can be null when its animator was removed earlier in this same step.
    for (size_t i = 0; i < count; ++i)
        if (Animator* a = m_animators[i]) a->AdvanceTicks(ticks);
    m_stepping = false;
    m_animators.Compact();
}

}  // namespace engine
