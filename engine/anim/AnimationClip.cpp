/*
 * Stores animation curves and timed events, samples curves, and builds whole clips from JSON.
 * Sampling relies on keys being in time order, which AddCurve establishes; AddEvent keeps the
 * event list ordered in the same way. The JSON readers share one error report and pass their
 * results through these two methods, so loaded clips obey the same ordering as clips built in
 * code.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// Needs keys sorted by time. The early returns leave only times strictly between the first and
// last key, so the scan stops inside the list and always has a key on both sides. Where inner keys
// share a time, the scan passes them all and the last one added counts from that time on, which
// makes a clean jump.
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
    // How far `time` lies between the two keys, from 0 to 1: keys at 1 s and 3 s give 0.25 at 1.5
    // s.
    const float u = span > 0.0f ? (time - a.time) / span : 1.0f;
    switch (interpolation) {
        case Interpolation::Constant:
            return a.value;
        case Interpolation::Linear:
            // Each component is blended on its own, rotations included: 350 to 10 degrees runs
            // back through 180, not forward across 360.
            return a.value + (b.value - a.value) * u;
        case Interpolation::Smooth: {
            // Tangents (per second) from the neighbours; the ends use the one-sided slope.
            auto slope = [&](size_t k) {
                const Keyframe& lo = keys[k == 0 ? 0 : k - 1];
                const Keyframe& hi = keys[k + 1 < keys.size() ? k + 1 : k];
                const float dt = hi.time - lo.time;
                return dt > 0.0f ? (hi.value - lo.value) / dt : glm::vec3(0.0f);
            };
            // Slopes are per second, but the Hermite weights below work in u, so they are scaled
            // by the segment's length. With values 0, 10, 0 at 0, 1 and 2 s, the first segment has
            // tangents 10 and 0, and its midpoint is 5 + 0.125 * 10 = 6.25.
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
    // Stable, so keys of equal time stay in the order given, which decides the value Evaluate
    // jumps to.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    m_curves.push_back(std::move(curve));
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Written as a negation so that NaN is caught too. The clamp lets an event at time 0 pass
    // without a warning in a clip of zero or negative length.
    if (!(event.time >= 0.0f) || event.time > std::max(m_length, 0.0f)) {
        Log::Warn("AnimationClip '{0}' is {1} s long: its event '{2}' at {3} s is never reached", m_name, m_length,
                  event.functionName, event.time);
    }
    // Finds the place after all events of the same time: with events at 0, 1, 1 and 2, a new one
    // at 1 goes in at index 3.
    auto at = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    m_events.insert(at, std::move(event));
}

namespace {

constexpr std::pair<const char*, CurveProperty> kProperties[] = {
    {"position", CurveProperty::Position}, {"rotation", CurveProperty::Rotation}, {"scale", CurveProperty::Scale}};
constexpr std::pair<const char*, Interpolation> kInterpolations[] = {
    {"linear", Interpolation::Linear}, {"smooth", Interpolation::Smooth}, {"constant", Interpolation::Constant}};

void ReadCurve(const nlohmann::json& j, AnimationCurve& c, FirstFieldError& r) {
    if (!ExpectKeys(j, {"path", "property", "interpolation", "keys"}, r)) return;
    ReadOptional(j, "path", c.path, r);
    RequireKey(j, "property", r, [&](const nlohmann::json& v) { ReadNamed(v, kProperties, c.property, r); });
    ReadKey(j, "interpolation", r, [&](const nlohmann::json& v) { ReadNamed(v, kInterpolations, c.interpolation, r); });
    RequireKey(j, "keys", r, [&](const nlohmann::json& keys) {
        if (!ReadElements(keys, r, [&](const nlohmann::json& k) {
                if (!ExpectKeys(k, {"time", "value"}, r)) return;
                Keyframe key;
                ReadRequired(k, "time", key.time, r);
                ReadRequired(k, "value", key.value, r);
                // Kept in file order here; AddCurve sorts them later.
                c.keys.push_back(key);
            }))
            return;
        // Evaluate returns zero for a curve without keys, which on a scale curve would mean a
        // scale of zero.
        if (keys.empty()) r.Error("a curve needs at least one key");
    });
}

// Stricter than AddEvent: an event outside the clip is an error here, not a warning. Both ends
// count as inside, so a 2 s clip takes an event at 2 but not at 2.5.
bool ReadEvent(const nlohmann::json& j, AnimationEvent& e, float length, FirstFieldError& r) {
    if (!ExpectKeys(j, {"time", "function", "intParameter", "floatParameter", "stringParameter"}, r)) return false;
    ReadRequired(j, "time", e.time, r);
    ReadRequired(j, "function", e.functionName, r);
    if (r.failed()) return false;
    if (!(e.time >= 0.0f && e.time <= length))
        r.ErrorAt("time", "outside the clip (0 to " + fmt::format("{}", length) + " s)");
    if (e.functionName.empty()) r.ErrorAt("function", "empty method name");
    int given = 0;
    // The type of the default passed in selects what is read and what the event's parameter then
    // holds.
    auto parameter = [&](const char* key, auto value) {
        if (!ReadOptional(j, key, value, r)) return;
        e.parameter = std::move(value);
        ++given;
    };
    parameter("intParameter", 0);
    parameter("floatParameter", 0.0f);
    parameter("stringParameter", std::string());
    if (given > 1) r.Error("an event takes at most one parameter");
    return !r.failed();
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, FirstFieldError& r) {
    if (!ExpectKeys(json, {"name", "length", "curves", "events"}, r)) return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    // Name and length come before the lists, wherever they stand in the JSON, because ReadEvent
    // checks times against the length.
    ReadRequired(json, "name", clip->m_name, r);
    ReadRequired(json, "length", clip->m_length, r);
    // A file must give a positive length, although a clip made in code may have zero or less.
    if (!r.failed() && !(clip->m_length > 0.0f)) r.ErrorAt("length", "expected a positive number");
    if (r.failed()) return nullptr;
    ReadKey(json, "curves", r, [&](const nlohmann::json& curves) {
        ReadElements(curves, r, [&](const nlohmann::json& j) {
            AnimationCurve curve;
            ReadCurve(j, curve, r);
            if (!r.failed()) clip->AddCurve(std::move(curve));
        });
    });
    ReadKey(json, "events", r, [&](const nlohmann::json& events) {
        ReadElements(events, r, [&](const nlohmann::json& j) {
            AnimationEvent event;
            if (ReadEvent(j, event, clip->m_length, r)) clip->AddEvent(std::move(event));
        });
    });
    // Any error discards the whole clip, so a caller never gets one with only some of its curves
    // or events.
    return r.failed() ? nullptr : clip;
}

}  // namespace engine
