/*
 * Builds a controller from JSON and finds its parameters, states and clips by name. FromJson
 * passes the document to Read, which fills the controller section by section: states look up
 * clips, and transitions look up states and parameters, so those must be added first. Names are
 * turned into list positions while reading, and these indexes are what states, conditions and
 * transitions keep. Errors go to a shared FirstFieldError, and a failed read returns null rather
 * than a partly filled controller.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"

#include <nlohmann/json.hpp>

namespace engine {

// Returns the index that conditions use. Duplicate names are not rejected here; ReadParameter does
// that for JSON. A trigger's default is forced to 0.
int AnimatorController::AddParameter(std::string name, ParameterType type, float defaultValue) {
    m_parameters.push_back({std::move(name), type, type == ParameterType::Trigger ? 0.0f : defaultValue});
    return int(m_parameters.size()) - 1;
}

// The returned index is what a state's clip field refers to. A null clip is stored too and keeps
// its position, but FindClip passes over it.
int AnimatorController::AddClip(std::shared_ptr<AnimationClip> clip) {
    m_clips.push_back(std::move(clip));
    return int(m_clips.size()) - 1;
}

int AnimatorController::AddState(AnimatorState state) {
    m_states.push_back(std::move(state));
    return int(m_states.size()) - 1;
}

// The order of these calls matters: when several transitions are ready, Animator takes the one
// added first.
int AnimatorController::AddTransition(AnimatorTransition transition) {
    m_transitions.push_back(std::move(transition));
    return int(m_transitions.size()) - 1;
}

// With duplicate names the lowest index wins, so a later namesake could not be reached by name.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindClip(std::string_view name) const {
    for (size_t i = 0; i < m_clips.size(); ++i)
        if (m_clips[i] && m_clips[i]->name() == name) return int(i);
    return -1;
}

namespace {

// These strings are the spellings that ReadNamed accepts in JSON, so changing one changes which
// documents load.
constexpr std::pair<const char*, ParameterType> kParameterTypes[] = {{"int", ParameterType::Int},
                                                                     {"bool", ParameterType::Bool},
                                                                     {"float", ParameterType::Float},
                                                                     {"trigger", ParameterType::Trigger}};
constexpr std::pair<const char*, ConditionMode> kModes[] = {
    {"greater", ConditionMode::Greater},   {"less", ConditionMode::Less}, {"equals", ConditionMode::Equals},
    {"notEqual", ConditionMode::NotEqual}, {"true", ConditionMode::True}, {"false", ConditionMode::False}};

// The index of the state a JSON string names, or -1 after an error.
int ReadStateRef(const AnimatorController& c, const nlohmann::json& j, FieldReport& r) {
    std::string name;
    FieldCodec<std::string>::Read(name, j, r);
    // Without a string there is no name to look up, and going on would add a misleading message
    // about an unknown state.
    if (!j.is_string()) return -1;
    const int index = c.FindState(name);
    if (index < 0) r.Error("no state named \"" + name + "\"");
    return index;
}

// Adds the parameter only after all its keys have been read without error. The type is read before
// the default because it decides how the default is parsed.
void ReadParameter(AnimatorController& c, const nlohmann::json& p, FirstFieldError& r) {
    if (!ExpectKeys(p, {"name", "type", "default"}, r)) return;
    std::string name;
    ReadRequired(p, "name", name, r);
    if (r.failed()) return;
    if (name.empty()) return r.ErrorAt("name", "empty name");
    if (c.FindParameter(name) >= 0) return r.ErrorAt("name", "a second parameter named \"" + name + "\"");
    ParameterType type = ParameterType::Bool;
    RequireKey(p, "type", r, [&](const nlohmann::json& v) { ReadNamed(v, kParameterTypes, type, r); });
    if (r.failed()) return;
    // Stays 0 when the default is left out. Animator's EnsureParams reverses this encoding: an int
    // 7 is kept as 7.0 and rounded back to 7, and a bool true is kept as 1 and tested against 0.
    float value = 0.0f;
    ReadKey(p, "default", r, [&](const nlohmann::json& d) {
        int i = 0;
        bool b = false;
        switch (type) {
            case ParameterType::Int:
                FieldCodec<int>::Read(i, d, r);
                value = float(i);
                break;
            case ParameterType::Bool:
                FieldCodec<bool>::Read(b, d, r);
                value = b ? 1.0f : 0.0f;
                break;
            case ParameterType::Float:
                FieldCodec<float>::Read(value, d, r);
                break;
            case ParameterType::Trigger:
                r.Error("a trigger has no default");
        }
    });
    if (!r.failed()) c.AddParameter(name, type, value);
}

// Needs the clips to be loaded already, since the clip name is replaced by its index here.
void ReadState(AnimatorController& c, const nlohmann::json& s, FirstFieldError& r) {
    if (!ExpectKeys(s, {"name", "clip", "speed", "loop"}, r)) return;
    AnimatorState state;
    ReadRequired(s, "name", state.name, r);
    if (r.failed()) return;
    if (state.name.empty()) return r.ErrorAt("name", "empty name");
    if (c.FindState(state.name) >= 0) return r.ErrorAt("name", "a second state named \"" + state.name + "\"");
    ReadKey(s, "clip", r, [&](const nlohmann::json& v) {
        std::string clip;
        FieldCodec<std::string>::Read(clip, v, r);
        state.clip = c.FindClip(clip);
        // The string test limits this message to real names; a value of another type has no clip
        // name to report.
        if (v.is_string() && state.clip < 0) r.Error("no clip named \"" + clip + "\"");
    });
    // Written as a negated >= so that NaN, for which every such comparison is false, is rejected
    // together with negative numbers.
    if (ReadOptional(s, "speed", state.speed, r) && !r.failed() && !(state.speed >= 0.0f))
        r.ErrorAt("speed", "expected a number of zero or more");
    ReadOptional(s, "loop", state.loop, r);
    if (!r.failed()) c.AddState(std::move(state));
}

// The parameter is resolved first because its type decides which modes are allowed and how the
// threshold is read.
void ReadCondition(const AnimatorController& c, const nlohmann::json& j, AnimatorCondition& cond, FirstFieldError& r) {
    if (!ExpectKeys(j, {"parameter", "mode", "threshold"}, r)) return;
    std::string name;
    ReadRequired(j, "parameter", name, r);
    if (r.failed()) return;
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0) return r.ErrorAt("parameter", "no parameter named \"" + name + "\"");
    const ParameterType type = c.parameters()[size_t(cond.parameter)].type;
    // A trigger's mode may be left out: it can only be "true".
    const bool hasMode = ReadKey(j, "mode", r, [&](const nlohmann::json& v) { ReadNamed(v, kModes, cond.mode, r); });
    if (!hasMode && type != ParameterType::Trigger) return r.ErrorAt("mode", "missing");
    if (r.failed()) return;
    const bool numeric = type == ParameterType::Int || type == ParameterType::Float;
    const bool numericMode = cond.mode == ConditionMode::Greater || cond.mode == ConditionMode::Less ||
                             cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEqual;
    // Numbers need one of the four comparing modes, and bools need true or false. An int with
    // "true" or a bool with "less" makes the two flags differ. A trigger with "false" passes that
    // test, so it is caught separately.
    if (numeric != numericMode || (type == ParameterType::Trigger && cond.mode != ConditionMode::True)) {
        const std::string mode = hasMode ? j["mode"].get<std::string>() : "true";
        return r.ErrorAt("mode", "\"" + mode + "\" does not apply to the parameter \"" + name + "\"");
    }
    // True and false compare with nothing, so a threshold beside them is reported instead of being
    // silently ignored.
    if (!numericMode) {
        if (detail::FindMember(j, "threshold")) r.ErrorAt("threshold", "unknown key for this mode");
    } else if (type == ParameterType::Int) {
        int threshold = 0;
        ReadRequired(j, "threshold", threshold, r);
        cond.threshold = float(threshold);
    } else {
        ReadRequired(j, "threshold", cond.threshold, r);
    }
}

void ReadTransition(AnimatorController& c, const nlohmann::json& t, FirstFieldError& r) {
    if (!ExpectKeys(t, {"from", "to", "exitTime", "conditions"}, r)) return;
    AnimatorTransition tr;
    RequireKey(t, "from", r, [&](const nlohmann::json& v) {
        // The star stands for any state and is recognised only in "from"; in "to" it is looked up
        // like any other name.
        tr.from = v.is_string() && v.get_ref<const std::string&>() == "*" ? AnimatorTransition::kAnyState
                                                                          : ReadStateRef(c, v, r);
    });
    RequireKey(t, "to", r, [&](const nlohmann::json& v) { tr.to = ReadStateRef(c, v, r); });
    // The presence of the key counts, not its value. With exitTime 0, a looping state at 50 of 100
    // ticks waits until 100; without the key it does not wait at all.
    tr.hasExitTime = ReadOptional(t, "exitTime", tr.exitTime, r);
    if (!r.failed() && !(tr.exitTime >= 0.0f)) r.ErrorAt("exitTime", "expected a number of zero or more");
    ReadKey(t, "conditions", r, [&](const nlohmann::json& conditions) {
        ReadElements(conditions, r, [&](const nlohmann::json& j) {
            AnimatorCondition cond;
            ReadCondition(c, j, cond, r);
            tr.conditions.push_back(cond);
        });
    });
    // A condition that failed to read is already in the list by now, so this check is what keeps
    // such a transition out of the controller.
    if (!r.failed()) c.AddTransition(std::move(tr));
}

std::shared_ptr<AnimatorController> Read(const nlohmann::json& json, FirstFieldError& r) {
    if (!ExpectKeys(json, {"parameters", "clips", "states", "defaultState", "transitions"}, r)) return nullptr;
    auto c = std::make_shared<AnimatorController>();
    ReadKey(json, "parameters", r, [&](const nlohmann::json& parameters) {
        ReadElements(parameters, r, [&](const nlohmann::json& p) { ReadParameter(*c, p, r); });
    });
    ReadKey(json, "clips", r, [&](const nlohmann::json& clips) {
        ReadElements(clips, r, [&](const nlohmann::json& j) {
            auto clip = AnimationClip::FromJson(j, r);
            if (!clip) return;
            if (c->FindClip(clip->name()) >= 0)
                return r.ErrorAt("name", "a second clip named \"" + clip->name() + "\"");
            c->AddClip(std::move(clip));
        });
    });
    RequireKey(json, "states", r, [&](const nlohmann::json& states) {
        // Emptiness is tested only after the elements were read successfully, so a value of the
        // wrong kind is not also reported as having no states.
        if (ReadElements(states, r, [&](const nlohmann::json& s) { ReadState(*c, s, r); }) && states.empty())
            r.Error("a controller needs at least one state");
    });
    ReadKey(json, "defaultState", r, [&](const nlohmann::json& v) {
        const int state = ReadStateRef(*c, v, r);
        // Without this key, or after an unknown name, the controller keeps the default state it
        // was created with.
        if (state >= 0) c->SetDefaultState(state);
    });
    ReadKey(json, "transitions", r, [&](const nlohmann::json& transitions) {
        ReadElements(transitions, r, [&](const nlohmann::json& t) { ReadTransition(*c, t, r); });
    });
    return r.failed() ? nullptr : c;
}

}  // namespace

// The error text is written only on failure and only if a string was passed; on success the string
// is left untouched.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json, std::string* error) {
    FirstFieldError report;
    auto controller = Read(json, report);
    if (!controller && error) *error = report.text();
    return controller;
}

// Logs the failure with the label, so a caller has only to check for null.
std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view label) {
    std::string error;
    auto controller = ReadAnimatorController(text, error, label);
    if (!controller) Log::Error("AnimatorController {0}: {1}", label, error);
    return controller;
}

}  // namespace engine
