#include "engine/anim/AnimationClip.h"

#include "engine/anim/JsonFields.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec3 AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`; keys are few, a linear scan beats a binary search here.
    size_t i = 1;
    while (keys[i].time <= time) ++i;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    const float span = b.time - a.time;
    const float u = span > 0.0f ? (time - a.time) / span : 1.0f;
    switch (interpolation) {
        case Interpolation::Constant:
            return a.value;
        case Interpolation::Linear:
            return a.value + (b.value - a.value) * u;
        case Interpolation::Smooth: {
            // Tangents (per second) from the neighbours; the ends use the one-sided slope.
            auto slope = [&](size_t k) {
                const Keyframe& lo = keys[k == 0 ? 0 : k - 1];
                const Keyframe& hi = keys[k + 1 < keys.size() ? k + 1 : k];
                const float dt = hi.time - lo.time;
                return dt > 0.0f ? (hi.value - lo.value) / dt : glm::vec3(0.0f);
            };
            const glm::vec3 ma = slope(i - 1) * span;
            const glm::vec3 mb = slope(i) * span;
            const float u2 = u * u;
            const float u3 = u2 * u;
            return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * ma + (-2 * u3 + 3 * u2) * b.value +
                   (u3 - u2) * mb;
        }
    }
    return a.value;
}

void AnimationClip::AddCurve(AnimationCurve curve) {
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    m_curves.push_back(std::move(curve));
}

void AnimationClip::AddEvent(AnimationEvent event) {
    if (!(event.time >= 0.0f) || event.time > std::max(m_length, 0.0f)) {
        Log::Warn("AnimationClip '{0}' is {1} s long: its event '{2}' at {3} s is never reached", m_name, m_length,
                  event.functionName, event.time);
    }
    auto at = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    m_events.insert(at, std::move(event));
}

namespace {

using namespace json_fields;

CurveProperty ReadProperty(const nlohmann::json& v, const std::string& where) {
    const std::string s = String(v, where);
    if (s == "position") return CurveProperty::Position;
    if (s == "rotation") return CurveProperty::Rotation;
    if (s == "scale") return CurveProperty::Scale;
    Fail(where, "\"" + s + "\" is not one of position, rotation, scale");
}

Interpolation ReadInterpolation(const nlohmann::json& v, const std::string& where) {
    const std::string s = String(v, where);
    if (s == "linear") return Interpolation::Linear;
    if (s == "smooth") return Interpolation::Smooth;
    if (s == "constant") return Interpolation::Constant;
    Fail(where, "\"" + s + "\" is not one of linear, smooth, constant");
}

glm::vec3 ReadVec3(const nlohmann::json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 3) Fail(where, "expected an array of three numbers");
    return {Number(v[0], Index(where, 0)), Number(v[1], Index(where, 1)), Number(v[2], Index(where, 2))};
}

AnimationCurve ReadCurve(const nlohmann::json& j, const std::string& where) {
    ExpectObject(j, where, {"path", "property", "interpolation", "keys"});
    AnimationCurve c;
    if (const auto* p = Find(j, "path")) c.path = String(*p, Join(where, "path"));
    c.property = ReadProperty(Require(j, "property", where), Join(where, "property"));
    if (const auto* i = Find(j, "interpolation")) c.interpolation = ReadInterpolation(*i, Join(where, "interpolation"));
    const std::string keysAt = Join(where, "keys");
    const auto& keys = Array(Require(j, "keys", where), keysAt);
    if (keys.empty()) Fail(keysAt, "a curve needs at least one key");
    for (size_t k = 0; k < keys.size(); ++k) {
        const std::string at = Index(keysAt, k);
        ExpectObject(keys[k], at, {"time", "value"});
        const float t = Number(Require(keys[k], "time", at), Join(at, "time"));
        if (!std::isfinite(t)) Fail(Join(at, "time"), "expected a finite number");
        c.keys.push_back({t, ReadVec3(Require(keys[k], "value", at), Join(at, "value"))});
    }
    return c;
}

AnimationEvent ReadEvent(const nlohmann::json& j, const std::string& where, float length) {
    ExpectObject(j, where, {"time", "function", "intParameter", "floatParameter", "stringParameter"});
    AnimationEvent e;
    e.time = Number(Require(j, "time", where), Join(where, "time"));
    if (!(e.time >= 0.0f && e.time <= length))
        Fail(Join(where, "time"), "outside the clip (0 to " + fmt::format("{}", length) + " s)");
    e.functionName = String(Require(j, "function", where), Join(where, "function"));
    if (e.functionName.empty()) Fail(Join(where, "function"), "empty method name");
    int given = 0;
    if (const auto* v = Find(j, "intParameter")) {
        e.parameter = Integer(*v, Join(where, "intParameter"));
        ++given;
    }
    if (const auto* v = Find(j, "floatParameter")) {
        e.parameter = Number(*v, Join(where, "floatParameter"));
        ++given;
    }
    if (const auto* v = Find(j, "stringParameter")) {
        e.parameter = String(*v, Join(where, "stringParameter"));
        ++given;
    }
    if (given > 1) Fail(where, "an event takes at most one parameter");
    return e;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, std::string* error) {
    try {
        ExpectObject(json, "", {"name", "length", "curves", "events"});
        auto clip = std::make_shared<AnimationClip>();
        clip->m_name = String(Require(json, "name", ""), "name");
        clip->m_length = Number(Require(json, "length", ""), "length");
        if (!(clip->m_length > 0.0f) || !std::isfinite(clip->m_length)) Fail("length", "expected a positive number");
        if (const auto* curves = Find(json, "curves")) {
            Array(*curves, "curves");
            for (size_t i = 0; i < curves->size(); ++i) clip->AddCurve(ReadCurve((*curves)[i], Index("curves", i)));
        }
        if (const auto* events = Find(json, "events")) {
            Array(*events, "events");
            for (size_t i = 0; i < events->size(); ++i)
                clip->AddEvent(ReadEvent((*events)[i], Index("events", i), clip->m_length));
        }
        return clip;
    } catch (const FieldError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

}  // namespace engine
