#pragma once
// AnimatorController: the asset an Animator runs. Named parameters (int, bool, float, trigger)
// with defaults, states that each play a clip at a speed (looping or not), transitions between
// states on conditions over the parameters and an optional exit time, and the clip list in
// order. Shared by every animator that uses it; build it in code or read it from JSON:
//
//   {
//     "parameters": [{"name": "isEating", "type": "bool", "default": false},
//                    {"name": "jump", "type": "trigger"}],
//     "clips": [{"name": "Idle", "length": 1.0, "curves": [...], "events": [...]}],
//     "states": [{"name": "Idle", "clip": "Idle", "speed": 1.0, "loop": true}],
//     "defaultState": "Idle",
//     "transitions": [{"from": "Idle", "to": "Eat", "exitTime": 0.5,
//                      "conditions": [{"parameter": "isEating", "mode": "true"}]}]
//   }
//
// "from": "*" is a transition from any state (never into the state that is already playing).
// Condition modes: "greater", "less", "equals", "notEqual" (int, float; need "threshold"),
// "true", "false" (bool; "true" also for a trigger, the default mode of a trigger).

#include "engine/anim/AnimationClip.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ParameterType { Int, Bool, Float, Trigger };

struct AnimatorParameter {
    std::string name{};
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0.0f;  // ints and bools (0 / 1) are kept as floats too
};

enum class ConditionMode { Greater, Less, Equals, NotEqual, True, False };

struct AnimatorCondition {
    int parameter = -1;  // index into parameters()
    ConditionMode mode = ConditionMode::True;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    bool hasExitTime = false;
    float exitTime = 0.0f;  // normalized time of the source state
    std::vector<AnimatorCondition> conditions{};
};

struct AnimatorState {
    std::string name{};
    int clip = -1;  // index into clips(), -1 for a state without motion
    float speed = 1.0f;
    bool loop = true;
};

class AnimatorController {
public:
    // --- building in code; each returns the new index ---
    int AddParameter(std::string name, ParameterType type, float defaultValue = 0.0f);
    int AddClip(std::shared_ptr<AnimationClip> clip);
    int AddState(AnimatorState state);
    int AddTransition(AnimatorTransition transition);
    // The state entered first; the first state unless set.
    void SetDefaultState(int index) { m_defaultState = index; }

    const std::vector<AnimatorParameter>& parameters() const { return m_parameters; }
    const std::vector<std::shared_ptr<AnimationClip>>& clips() const { return m_clips; }
    const std::vector<AnimatorState>& states() const { return m_states; }
    const std::vector<AnimatorTransition>& transitions() const { return m_transitions; }
    int defaultState() const { return m_defaultState; }

    // -1 when there is none of that name.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    int FindClip(std::string_view name) const;

    // Reads the format above. Returns null and fills `error` with the field at fault
    // ("states[1].clip: no clip named \"Walk\"").
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, std::string* error);
    // Parses text; on failure logs one error naming `label` (the file) and the field, returns null.
    static std::shared_ptr<AnimatorController> Parse(std::string_view text, std::string_view label);

private:
    std::vector<AnimatorParameter> m_parameters;
    std::vector<std::shared_ptr<AnimationClip>> m_clips;
    std::vector<AnimatorState> m_states;
    std::vector<AnimatorTransition> m_transitions;
    int m_defaultState = 0;
};

}  // namespace engine
