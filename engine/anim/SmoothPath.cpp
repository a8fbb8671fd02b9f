/*
 * Evaluates a smooth curve through waypoints and converts between path units, distance and
 * normalized positions. A world-space query is first converted to path units, whose whole part
 * picks a segment and whose fraction is the parameter within it; the local result then goes
 * through the object's transform. Distances come from a cumulative length table that const calls
 * build on demand, and each setter marks it stale.
 */
#include "engine/anim/SmoothPath.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct CurvePoint {
    glm::vec3 position;
    glm::vec3 derivative;  // per path unit
};

// Centripetal Catmull-Rom from p1 to p2 in Hermite form: the tangents come from the knot
// spacing sqrt(|chord|) of the four points.
CurvePoint SegmentAt(glm::vec3 p0, const glm::vec3& p1, const glm::vec3& p2, glm::vec3 p3, float t) {
    constexpr float kSame = 1e-6f;
    // A repeated waypoint makes a segment of no length; a repeated neighbour is mirrored.
    if (glm::length(p2 - p1) < kSame) return {p1, glm::vec3(0.0f)};
    // Mirroring continues the line backwards: p1 at 1 and p2 at 3 put p0 at -1.
    if (glm::length(p1 - p0) < kSame) p0 = 2.0f * p1 - p2;
    if (glm::length(p3 - p2) < kSame) p3 = 2.0f * p2 - p1;
    // A chord of length 4 gives a spacing of 2. The tangent formulas divide by these spacings, so
    // none may be zero.
    auto knot = [](const glm::vec3& a, const glm::vec3& b) {
        const float d = std::sqrt(glm::length(b - a));
        return d < 1e-4f ? 1.0f : d;
    };
    const float d0 = knot(p0, p1);
    const float d1 = knot(p1, p2);
    const float d2 = knot(p2, p3);
    // The closing factor d1 rescales the tangent from knot spacing to t running 0 to 1. With equal
    // spacings m1 reduces to (p2 - p0) / 2.
    const glm::vec3 m1 = ((p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1) * d1;
    const glm::vec3 m2 = ((p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2) * d1;
    const float t2 = t * t;
    const float t3 = t2 * t;
    CurvePoint out;
    // At t = 0 only p1 has weight and at t = 1 only p2, so the curve passes through each waypoint
    // and neighbouring segments meet there.
    out.position = (2 * t3 - 3 * t2 + 1) * p1 + (t3 - 2 * t2 + t) * m1 + (-2 * t3 + 3 * t2) * p2 + (t3 - t2) * m2;
    // The derivative by t of the position weights above, term by term.
    out.derivative = (6 * t2 - 6 * t) * p1 + (3 * t2 - 4 * t + 1) * m1 + (-6 * t2 + 6 * t) * p2 + (3 * t2 - 2 * t) * m2;
    return out;
}

float Wrap(float value, float range) {
    // Written as a negation so that a NaN range also ends here, as does the zero range of a path
    // without segments.
    if (!(range > 0.0f)) return 0.0f;
    float r = std::fmod(value, range);
    // fmod keeps the sign of its input: -0.5 in a range of 4 stays -0.5 and becomes 3.5 here.
    if (r < 0.0f) r += range;
    return r >= range ? 0.0f : r;  // fmod of a tiny negative can round up to the range itself
}

}  // namespace

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (!(len > 1e-6f)) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 u = up;
    // An up vector parallel to forward leaves the roll undefined, so another axis stands in: +Z,
    // or +X when forward itself lies close to Z. Looking along +Y with up +Y therefore uses +Z.
    if (glm::length(glm::cross(f, u)) < 1e-4f) u = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    return glm::quatLookAtLH(f, glm::normalize(u));
}

void SmoothPath::SetWaypoints(std::vector<glm::vec3> points) {
    m_waypoints = std::move(points);
    m_tableValid = false;
}

void SmoothPath::SetLooped(bool looped) {
    m_looped = looped;
    m_tableValid = false;
}

void SmoothPath::SetResolution(int samplesPerSegment) {
    // At least one sample per segment is needed, since the table lookups divide by the resolution.
    m_resolution = std::clamp(samplesPerSegment, 1, 1000);
    m_tableValid = false;
}

size_t SmoothPath::SegmentCount() const {
    const size_t n = m_waypoints.size();
    if (n < 2) return 0;
    // A loop has an extra segment from the last waypoint back to the first: three waypoints give 3
    // segments looped, 2 open.
    return m_looped ? n : n - 1;
}

float SmoothPath::MaxPathUnit() const {
    return float(SegmentCount());
}

float SmoothPath::MaxPosition(PositionUnits units) const {
    switch (units) {
        case PositionUnits::PathUnits:
            return MaxPathUnit();
        case PositionUnits::Distance:
            return PathLength();
        case PositionUnits::Normalized:
            return 1.0f;
    }
    return 0.0f;
}

glm::vec3 SmoothPath::Point(long index) const {
    const long n = long(m_waypoints.size());
    // Adding n handles negative indices, whose remainder is negative in C++: with n = 4, index -1
    // gives 3.
    if (m_looped) return m_waypoints[size_t(((index % n) + n) % n)];
    // Reads two waypoints, so callers must first check that there is at least one segment.
    if (index < 0) return 2.0f * m_waypoints[0] - m_waypoints[1];
    if (index >= n) return 2.0f * m_waypoints[size_t(n - 1)] - m_waypoints[size_t(n - 2)];
    return m_waypoints[size_t(index)];
}

glm::vec3 SmoothPath::EvaluateLocalPosition(float pathUnits) const {
    if (m_waypoints.empty()) return glm::vec3(0.0f);
    const size_t segments = SegmentCount();
    if (segments == 0) return m_waypoints[0];
    const float p = StandardizePosition(pathUnits, PositionUnits::PathUnits);
    // The end of an open path would select a segment past the last. With three waypoints, p = 2
    // gives segment 1 with t = 1 instead.
    const long seg = std::min(long(p), long(segments) - 1);
    return SegmentAt(Point(seg - 1), Point(seg), Point(seg + 1), Point(seg + 2), p - float(seg)).position;
}

glm::vec3 SmoothPath::EvaluateLocalTangent(float pathUnits) const {
    const size_t segments = SegmentCount();
    if (segments == 0) return glm::vec3(0.0f);
    const float p = StandardizePosition(pathUnits, PositionUnits::PathUnits);
    const long seg = std::min(long(p), long(segments) - 1);
    const glm::vec3 d =
        SegmentAt(Point(seg - 1), Point(seg), Point(seg + 1), Point(seg + 2), p - float(seg)).derivative;
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : glm::vec3(0.0f);
}

void SmoothPath::BuildTable() const {
    if (m_tableValid) return;
    // Set before the early return, so a path without segments is not rebuilt on each query. The
    // sampling below uses path units only and never reads the table.
    m_tableValid = true;
    m_table.clear();
    const size_t segments = SegmentCount();
    if (segments == 0) return;
    const size_t samples = segments * size_t(m_resolution);
    m_table.reserve(samples + 1);
    m_table.push_back(0.0f);
    glm::vec3 prev = m_waypoints[0];
    // Summed in double so that rounding does not build up over many short steps.
    double total = 0.0;
    for (size_t i = 1; i <= samples; ++i) {
        const glm::vec3 p =
            EvaluateLocalPosition(i == samples && !m_looped ? MaxPathUnit() : float(i) / float(m_resolution));
        // The last sample of a loop is waypoint 0 again (the wrapped position evaluates there).
        total += glm::length(p - prev);
        m_table.push_back(float(total));
        prev = p;
    }
}

float SmoothPath::PathLength() const {
    BuildTable();
    return m_table.empty() ? 0.0f : m_table.back();
}

float SmoothPath::DistanceAt(float pathUnits) const {
    BuildTable();
    if (m_table.size() < 2) return 0.0f;
    const float max = MaxPathUnit();
    if (pathUnits >= max) return m_table.back();
    // Scales path units to table entries and interpolates linearly: at resolution 20, 1.25 path
    // units is entry 25.
    const float x = std::max(0.0f, pathUnits) * float(m_resolution);
    const size_t i = std::min(size_t(x), m_table.size() - 2);
    const float u = x - float(i);
    return m_table[i] + (m_table[i + 1] - m_table[i]) * u;
}

float SmoothPath::PathUnitsAtDistance(float distance) const {
    BuildTable();
    if (m_table.size() < 2) return 0.0f;
    if (distance <= 0.0f) return 0.0f;
    if (distance >= m_table.back()) return MaxPathUnit();
    // The checks above leave a distance strictly between 0 and the total, so hi is at least 1 and
    // within the table. For a table 0, 1, 3 at resolution 2, distance 2 gives lo = 1 and u = 0.5,
    // hence 0.75 path units.
    const auto it = std::upper_bound(m_table.begin(), m_table.end(), distance);
    const size_t hi = size_t(it - m_table.begin());
    const size_t lo = hi - 1;
    const float span = m_table[hi] - m_table[lo];
    const float u = span > 0.0f ? (distance - m_table[lo]) / span : 0.0f;
    return (float(lo) + u) / float(m_resolution);
}

float SmoothPath::StandardizePosition(float position, PositionUnits units) const {
    const float max = MaxPosition(units);
    // NaN and infinity go to the start, because neither clamping nor wrapping would make NaN
    // usable.
    if (!std::isfinite(position)) return 0.0f;
    if (m_looped) return Wrap(position, max);
    return std::clamp(position, 0.0f, max);
}

float SmoothPath::ToPathUnits(float position, PositionUnits units) const {
    const float p = StandardizePosition(position, units);
    switch (units) {
        case PositionUnits::PathUnits:
            return p;
        case PositionUnits::Distance:
            return PathUnitsAtDistance(p);
        case PositionUnits::Normalized:
            // The end maps straight to the last path unit, with no rounding from the
            // multiplication. A looped path has already wrapped 1 to 0 by now.
            return p >= 1.0f ? MaxPathUnit() : PathUnitsAtDistance(p * PathLength());
    }
    return p;
}

float SmoothPath::FromPathUnits(float pathUnits, PositionUnits to) const {
    const float p = StandardizePosition(pathUnits, PositionUnits::PathUnits);
    switch (to) {
        case PositionUnits::PathUnits:
            return p;
        case PositionUnits::Distance:
            return DistanceAt(p);
        case PositionUnits::Normalized: {
            const float len = PathLength();
            // A path with all its waypoints in one place has no length to divide by.
            return len > 0.0f ? DistanceAt(p) / len : 0.0f;
        }
    }
    return p;
}

glm::vec3 SmoothPath::EvaluatePosition(float position, PositionUnits units) const {
    return transform().TransformPoint(EvaluateLocalPosition(ToPathUnits(position, units)));
}

glm::vec3 SmoothPath::EvaluateTangent(float position, PositionUnits units) const {
    const glm::vec3 t = transform().TransformDirection(EvaluateLocalTangent(ToPathUnits(position, units)));
    // Normalized again after the transform, so callers get a unit vector or exactly zero.
    const float len = glm::length(t);
    return len > 1e-6f ? t / len : glm::vec3(0.0f);
}

glm::quat SmoothPath::EvaluateOrientation(float position, PositionUnits units) const {
    // A zero tangent yields the identity rotation, not the path object's own.
    return LookRotation(EvaluateTangent(position, units), transform().up());
}

}  // namespace engine
