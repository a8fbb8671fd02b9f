#include "engine/anim/AnimatorController.h"

#include "engine/anim/JsonFields.h"
#include "engine/core/Log.h"

#include <cmath>

namespace engine {

int AnimatorController::AddParameter(std::string name, ParameterType type, float defaultValue) {
    m_parameters.push_back({std::move(name), type, type == ParameterType::Trigger ? 0.0f : defaultValue});
    return int(m_parameters.size()) - 1;
}

int AnimatorController::AddClip(std::shared_ptr<AnimationClip> clip) {
    m_clips.push_back(std::move(clip));
    return int(m_clips.size()) - 1;
}

int AnimatorController::AddState(AnimatorState state) {
    m_states.push_back(std::move(state));
    return int(m_states.size()) - 1;
}

int AnimatorController::AddTransition(AnimatorTransition transition) {
    m_transitions.push_back(std::move(transition));
    return int(m_transitions.size()) - 1;
}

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

using namespace json_fields;

ParameterType ReadType(const nlohmann::json& v, const std::string& where) {
    const std::string s = String(v, where);
    if (s == "int") return ParameterType::Int;
    if (s == "bool") return ParameterType::Bool;
    if (s == "float") return ParameterType::Float;
    if (s == "trigger") return ParameterType::Trigger;
    Fail(where, "\"" + s + "\" is not one of int, bool, float, trigger");
}

AnimatorCondition ReadCondition(const AnimatorController& c, const nlohmann::json& j, const std::string& where) {
    ExpectObject(j, where, {"parameter", "mode", "threshold"});
    AnimatorCondition cond;
    const std::string paramAt = Join(where, "parameter");
    const std::string name = String(Require(j, "parameter", where), paramAt);
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0) Fail(paramAt, "no parameter named \"" + name + "\"");
    const ParameterType type = c.parameters()[size_t(cond.parameter)].type;
    const std::string modeAt = Join(where, "mode");
    const auto* modeJson = Find(j, "mode");
    if (!modeJson && type != ParameterType::Trigger) Fail(modeAt, "missing");
    const std::string mode = modeJson ? String(*modeJson, modeAt) : "true";
    const bool numeric = type == ParameterType::Int || type == ParameterType::Float;
    if (mode == "greater")
        cond.mode = ConditionMode::Greater;
    else if (mode == "less")
        cond.mode = ConditionMode::Less;
    else if (mode == "equals")
        cond.mode = ConditionMode::Equals;
    else if (mode == "notEqual")
        cond.mode = ConditionMode::NotEqual;
    else if (mode == "true")
        cond.mode = ConditionMode::True;
    else if (mode == "false")
        cond.mode = ConditionMode::False;
    else
        Fail(modeAt, "\"" + mode + "\" is not one of greater, less, equals, notEqual, true, false");
    const bool numericMode = cond.mode == ConditionMode::Greater || cond.mode == ConditionMode::Less ||
                             cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEqual;
    if (numeric != numericMode || (type == ParameterType::Trigger && cond.mode != ConditionMode::True))
        Fail(modeAt, "\"" + mode + "\" does not apply to the parameter \"" + name + "\"");
    if (numericMode) {
        const std::string at = Join(where, "threshold");
        cond.threshold = type == ParameterType::Int ? float(Integer(Require(j, "threshold", where), at))
                                                    : Number(Require(j, "threshold", where), at);
    } else if (Find(j, "threshold")) {
        Fail(Join(where, "threshold"), "unknown field for this mode");
    }
    return cond;
}

int ReadStateRef(const AnimatorController& c, const nlohmann::json& j, const std::string& where) {
    const std::string name = String(j, where);
    const int index = c.FindState(name);
    if (index < 0) Fail(where, "no state named \"" + name + "\"");
    return index;
}

std::shared_ptr<AnimatorController> Read(const nlohmann::json& json) {
    ExpectObject(json, "", {"parameters", "clips", "states", "defaultState", "transitions"});
    auto c = std::make_shared<AnimatorController>();

    if (const auto* params = Find(json, "parameters")) {
        Array(*params, "parameters");
        for (size_t i = 0; i < params->size(); ++i) {
            const std::string at = Index("parameters", i);
            const auto& p = (*params)[i];
            ExpectObject(p, at, {"name", "type", "default"});
            const std::string name = String(Require(p, "name", at), Join(at, "name"));
            if (name.empty()) Fail(Join(at, "name"), "empty name");
            if (c->FindParameter(name) >= 0) Fail(Join(at, "name"), "a second parameter named \"" + name + "\"");
            const ParameterType type = ReadType(Require(p, "type", at), Join(at, "type"));
            float value = 0.0f;
            if (const auto* d = Find(p, "default")) {
                const std::string dAt = Join(at, "default");
                switch (type) {
                    case ParameterType::Int:
                        value = float(Integer(*d, dAt));
                        break;
                    case ParameterType::Bool:
                        value = Bool(*d, dAt) ? 1.0f : 0.0f;
                        break;
                    case ParameterType::Float:
                        value = Number(*d, dAt);
                        break;
                    case ParameterType::Trigger:
                        Fail(dAt, "a trigger has no default");
                }
            }
            c->AddParameter(name, type, value);
        }
    }

    if (const auto* clips = Find(json, "clips")) {
        Array(*clips, "clips");
        for (size_t i = 0; i < clips->size(); ++i) {
            const std::string at = Index("clips", i);
            std::string inner;
            auto clip = AnimationClip::FromJson((*clips)[i], &inner);
            if (!clip) Fail(at, inner);
            if (c->FindClip(clip->name()) >= 0) Fail(Join(at, "name"), "a second clip named \"" + clip->name() + "\"");
            c->AddClip(std::move(clip));
        }
    }

    const auto& states = Array(Require(json, "states", ""), "states");
    if (states.empty()) Fail("states", "a controller needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string at = Index("states", i);
        const auto& s = states[i];
        ExpectObject(s, at, {"name", "clip", "speed", "loop"});
        AnimatorState state;
        state.name = String(Require(s, "name", at), Join(at, "name"));
        if (state.name.empty()) Fail(Join(at, "name"), "empty name");
        if (c->FindState(state.name) >= 0) Fail(Join(at, "name"), "a second state named \"" + state.name + "\"");
        if (const auto* clip = Find(s, "clip")) {
            const std::string clipName = String(*clip, Join(at, "clip"));
            state.clip = c->FindClip(clipName);
            if (state.clip < 0) Fail(Join(at, "clip"), "no clip named \"" + clipName + "\"");
        }
        if (const auto* speed = Find(s, "speed")) {
            state.speed = Number(*speed, Join(at, "speed"));
            if (!(state.speed >= 0.0f) || !std::isfinite(state.speed))
                Fail(Join(at, "speed"), "expected a number of zero or more");
        }
        if (const auto* loop = Find(s, "loop")) state.loop = Bool(*loop, Join(at, "loop"));
        c->AddState(std::move(state));
    }

    if (const auto* d = Find(json, "defaultState")) c->SetDefaultState(ReadStateRef(*c, *d, "defaultState"));

    if (const auto* transitions = Find(json, "transitions")) {
        Array(*transitions, "transitions");
        for (size_t i = 0; i < transitions->size(); ++i) {
            const std::string at = Index("transitions", i);
            const auto& t = (*transitions)[i];
            ExpectObject(t, at, {"from", "to", "exitTime", "conditions"});
            AnimatorTransition tr;
            const auto& from = Require(t, "from", at);
            tr.from = from.is_string() && from.get<std::string>() == "*" ? AnimatorTransition::kAnyState
                                                                         : ReadStateRef(*c, from, Join(at, "from"));
            tr.to = ReadStateRef(*c, Require(t, "to", at), Join(at, "to"));
            if (const auto* e = Find(t, "exitTime")) {
                tr.hasExitTime = true;
                tr.exitTime = Number(*e, Join(at, "exitTime"));
                if (!(tr.exitTime >= 0.0f) || !std::isfinite(tr.exitTime))
                    Fail(Join(at, "exitTime"), "expected a number of zero or more");
            }
            if (const auto* conds = Find(t, "conditions")) {
                const std::string cAt = Join(at, "conditions");
                Array(*conds, cAt);
                for (size_t k = 0; k < conds->size(); ++k)
                    tr.conditions.push_back(ReadCondition(*c, (*conds)[k], Index(cAt, k)));
            }
            c->AddTransition(std::move(tr));
        }
    }
    return c;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json, std::string* error) {
    try {
        return Read(json);
    } catch (const FieldError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view label) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error("AnimatorController {0}: not valid JSON (byte {1})", label, e.byte);
        return nullptr;
    }
    std::string error;
    auto controller = FromJson(json, &error);
    if (!controller) Log::Error("AnimatorController {0}: {1}", label, error);
    return controller;
}

}  // namespace engine
