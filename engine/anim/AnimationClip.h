#pragma once
// AnimationClip: a length, curves on the local position, rotation (Euler degrees) and scale of
// an object and of objects below it by path ("a/b"), and events that call a method by name.
// A clip is an asset shared by every animator that plays it (held by shared_ptr); events can
// be added at run time and every animator sees them.
//
//   auto clip = std::make_shared<AnimationClip>("Wave", 2.0f);
//   clip->AddCurve({.path = "Arm", .property = CurveProperty::Rotation,
//                   .keys = {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 90}}, {2.0f, {0, 0, 0}}}});
//   clip->AddEvent({.time = 1.0f, .functionName = "OnWave", .parameter = 1});

#include "engine/core/Methods.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class FirstFieldError;

// Which local transform value a curve drives.
enum class CurveProperty { Position, Rotation, Scale };

enum class Interpolation {
    Linear,    // straight between keys
    Smooth,    // Hermite with tangents through the neighbouring keys (Catmull-Rom)
    Constant,  // holds each key's value until the next key
};

struct Keyframe {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

// One animated value of one object. Keys are kept sorted by time; before the first key the
// first value holds, after the last the last value holds.
struct AnimationCurve {
    std::string path{};  // "" for the animator's own object, else child names joined by '/'
    CurveProperty property = CurveProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys{};

    glm::vec3 Evaluate(float time) const;
};

// A call by method name at a time of the clip, with its one optional argument.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName{};
    MethodArg parameter{};
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length) : m_name(std::move(name)), m_length(length) {}

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Seconds; zero or less makes a still pose whose events at time 0 fire on entry only.
    float length() const { return m_length; }
    void SetLength(float length) { m_length = length; }

    // Sorts the curve's keys by time.
    void AddCurve(AnimationCurve curve);
    const std::vector<AnimationCurve>& curves() const { return m_curves; }

    // Keeps events ordered by time (events of equal time keep the order they were added in).
    // An event outside [0, length] is kept but logged, since playback never reaches it.
    void AddEvent(AnimationEvent event);
    const std::vector<AnimationEvent>& events() const { return m_events; }

    // Reads a clip object: {"name", "length", "curves": [...], "events": [...]}. Returns null
    // after an error, which `report` keeps with the field at fault
    // ("curves[1].keys[0].time: expected a number, got a string").
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, FirstFieldError& report);

private:
    std::string m_name;
    float m_length = 1.0f;
    std::vector<AnimationCurve> m_curves;
    std::vector<AnimationEvent> m_events;
};

}  // namespace engine
