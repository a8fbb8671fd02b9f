/*
 * Turns boxes, spheres and capsules into world-space shapes and tests pairs of them for overlap or
 * contact. A transform first becomes a Frame of unit axes and non-negative scales, from which the
 * Make functions build a WorldShape with its bounds. Overlap and Contact share Collide, which
 * rejects by bounds, sends two boxes to a separating-axis test, and reduces a sphere or capsule to
 * a point or segment with a radius. The resulting normal points from b to a; a null manifold asks
 * for the yes or no alone. The narrow tests treat shapes that just touch as apart, and no state is
 * kept between calls.
 */
#include "engine/physics/internal/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::phys {
namespace {

// Compared with plain lengths and with squared ones: against a squared length it means about
// 0.0003 units, below which a segment counts as a point.
constexpr float kTiny = 1e-7f;

// Each world axis gets the sum of what the three half edges reach along it. A box with halves of 1
// turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 in x and in y.
Aabb BoxBounds(const glm::vec3& c, const std::array<glm::vec3, 3>& axes, const glm::vec3& half) {
    const glm::vec3 e = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
    return {c - e, c + e};
}

// Length and unit direction of a matrix column; a zero column gives the fallback axis.
float Column(const glm::mat4& m, int i, glm::vec3& unit) {
    const glm::vec3 col(m[i]);
    const float len = glm::length(col);
    if (len > kTiny) {
        unit = col / len;
    } else {
        // Still a unit axis, so later code can project on it without dividing by zero; the
        // returned length keeps the shape flat along it.
        unit = glm::vec3(0.0f);
        unit[i] = 1.0f;
    }
    return len;
}

// A point (p0 == p1) or a segment, swollen by a radius.
struct Core {
    glm::vec3 p0, p1;
    float radius;
};

Core CoreOf(const WorldShape& s) {
    if (s.kind == ShapeKind::Sphere) return {s.center, s.center, s.radius};
    // Relies on MakeCapsule having put the capsule's long axis in axes[0] and the half length of
    // its segment in half.x.
    const glm::vec3 h = s.axes[0] * s.half.x;
    return {s.center - h, s.center + h, s.radius};
}

// Closest points of two segments (either may be a point).
void ClosestSegmentSegment(const Core& a, const Core& b, glm::vec3& ca, glm::vec3& cb) {
    const glm::vec3 d1 = a.p1 - a.p0, d2 = b.p1 - b.p0, r = a.p0 - b.p0;
    const float aa = glm::dot(d1, d1), ee = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (aa <= kTiny && ee <= kTiny) {
        ca = a.p0;
        cb = b.p0;
        return;
    }
    if (aa <= kTiny) {
        t = std::clamp(f / ee, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (ee <= kTiny) {
            s = std::clamp(-c / aa, 0.0f, 1.0f);
        } else {
            const float bb = glm::dot(d1, d2);
            const float denom = aa * ee - bb * bb;
            // The nearest point on a to the endless line through b. For parallel segments denom is
            // near zero and many pairs are equally close, so s starts at 0 and the steps below
            // settle t.
            s = denom > kTiny ? std::clamp((bb * f - c * ee) / denom, 0.0f, 1.0f) : 0.0f;
            t = (bb * s + f) / ee;
            // Clamping t moves the point on b, so the best s has to be found again for that end of
            // b.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / aa, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((bb - c) / aa, 0.0f, 1.0f);
            }
        }
    }
    ca = a.p0 + d1 * s;
    cb = b.p0 + d2 * t;
}

bool CoreCore(const Core& a, const Core& b, Manifold* out) {
    glm::vec3 ca, cb;
    ClosestSegmentSegment(a, b, ca, cb);
    const glm::vec3 diff = ca - cb;
    const float r = a.radius + b.radius;
    const float d2 = glm::dot(diff, diff);
    if (d2 >= r * r) return false;
    if (!out) return true;
    const float d = std::sqrt(d2);
    // Cores that meet give no direction to push along, so up is taken instead of dividing by zero.
    out->normal = d > kTiny ? diff / d : glm::vec3(0, 1, 0);
    out->depth = r - d;
    // The middle of the overlap. With both radii 1 and the cores 1.5 apart, depth is 0.5 and the
    // point lies 0.75 from each core.
    out->points[0] = cb + out->normal * (b.radius - out->depth * 0.5f);
    out->pointCount = 1;
    return true;
}

glm::vec3 ToBoxLocal(const WorldShape& box, const glm::vec3& p) {
    const glm::vec3 d = p - box.center;
    return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

// Signed distance from a point to the box: negative inside.
float BoxDistance(const WorldShape& box, const glm::vec3& p) {
    // Per axis, how far p is beyond the face (negative: within). For halves of 1, local (2, 0, 0)
    // gives (1, -1, -1) and distance 1; local (0.5, 0, 0) gives (-0.5, -1, -1) and distance -0.5,
    // the way to the nearest face.
    const glm::vec3 q = glm::abs(ToBoxLocal(box, p)) - box.half;
    const float outside = glm::length(glm::max(q, glm::vec3(0.0f)));
    const float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
    return outside + inside;
}

// Normal of the box surface nearest to p (outwards), given its signed distance.
glm::vec3 BoxNormalAt(const WorldShape& box, const glm::vec3& p, float sd) {
    const glm::vec3 local = ToBoxLocal(box, p);
    // Outside, the direction comes from the closest surface point. At or below this distance that
    // difference would be near zero or point nowhere, so a face is chosen instead.
    if (sd > kTiny) {
        const glm::vec3 q = glm::clamp(local, -box.half, box.half);
        const glm::vec3 closest = box.center + box.axes[0] * q.x + box.axes[1] * q.y + box.axes[2] * q.z;
        return glm::normalize(p - closest);
    }
    // Inside (or on the surface): the face of least penetration.
    int best = 0;
    float bestGap = -1e30f;
    for (int i = 0; i < 3; ++i) {
        const float gap = std::abs(local[i]) - box.half[i];
        if (gap > bestGap) {
            bestGap = gap;
            best = i;
        }
    }
    return local[best] >= 0.0f ? box.axes[best] : -box.axes[best];
}

// The core against a box; the manifold's normal points from the box to the core.
bool CoreBox(const Core& core, const WorldShape& box, Manifold* out) {
    glm::vec3 best = core.p0;
    float bestSd = BoxDistance(box, core.p0);
    const glm::vec3 seg = core.p1 - core.p0;
    // Spheres and capsules with no length left skip the search along the segment.
    const bool isSegment = glm::dot(seg, seg) > kTiny;
    float sd1 = bestSd;
    if (isSegment) {
        sd1 = BoxDistance(box, core.p1);
        if (sd1 < bestSd) {
            bestSd = sd1;
            best = core.p1;
        }
        // The signed distance to a convex box is convex along the segment: golden-section search.
        constexpr float kInvPhi = 0.6180339887f;
        float lo = 0.0f, hi = 1.0f;
        float x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
        float f1 = BoxDistance(box, core.p0 + seg * x1), f2 = BoxDistance(box, core.p0 + seg * x2);
        // Each round keeps 0.618 of the range and reuses one of the two samples, so it costs one
        // new distance. After 28 rounds about a millionth of the segment is left.
        for (int i = 0; i < 28; ++i) {
            if (f1 < f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - kInvPhi * (hi - lo);
                f1 = BoxDistance(box, core.p0 + seg * x1);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + kInvPhi * (hi - lo);
                f2 = BoxDistance(box, core.p0 + seg * x2);
            }
        }
        const float t = 0.5f * (lo + hi);
        const glm::vec3 p = core.p0 + seg * t;
        const float sd = BoxDistance(box, p);
        // The ends were measured first and win ties, so a closest point at an end stays exactly
        // that end, which the comparisons with best below rely on.
        if (sd < bestSd) {
            bestSd = sd;
            best = p;
        }
    }
    if (bestSd >= core.radius) return false;
    if (!out) return true;
    const glm::vec3 n = BoxNormalAt(box, best, bestSd);
    out->normal = n;
    // The distance is negative once the core itself is inside, so depth can exceed the radius:
    // radius 0.5 with the core 0.25 deep gives 0.75.
    out->depth = core.radius - bestSd;
    out->pointCount = 0;
    out->points[out->pointCount++] = best - n * bestSd;
    if (isSegment) {
        // A capsule lying on a face touches along its length: report both ends too.
        const float sd0 = BoxDistance(box, core.p0);
        // An end that is already the best point is left out, so it isn't reported twice.
        if (sd0 < core.radius && core.p0 != best) out->points[out->pointCount++] = core.p0 - n * sd0;
        if (sd1 < core.radius && core.p1 != best) out->points[out->pointCount++] = core.p1 - n * sd1;
    }
    return true;
}

std::array<glm::vec3, 8> Corners(const WorldShape& b) {
    std::array<glm::vec3, 8> out;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the side on x, y and z: corner 5 is (+, -, +).
        const float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f, sz = (i & 4) ? 1.0f : -1.0f;
        out[i] = b.center + b.axes[0] * (sx * b.half.x) + b.axes[1] * (sy * b.half.y) + b.axes[2] * (sz * b.half.z);
    }
    return out;
}

bool InsideBox(const WorldShape& box, const glm::vec3& p, float slack) {
    const glm::vec3 l = glm::abs(ToBoxLocal(box, p));
    return l.x <= box.half.x + slack && l.y <= box.half.y + slack && l.z <= box.half.z + slack;
}

// Separating-axis test of two oriented boxes; the normal points from b to a.
bool BoxBox(const WorldShape& a, const WorldShape& b, Manifold* out) {
    const glm::vec3 d = a.center - b.center;
    float bestOverlap = 1e30f;
    glm::vec3 bestAxis(0, 1, 0);
    // Returns false when the axis separates the boxes, which ends the whole test. Face axes come
    // in at unit length; cross products are normalized here, as overlaps can be compared only
    // along unit axes.
    auto test = [&](glm::vec3 axis, bool edge) {
        if (edge) {
            const float len = glm::length(axis);
            if (len < 1e-5f) return true;  // parallel edges: the face axes decide
            axis /= len;
        }
        const float ra = std::abs(glm::dot(a.axes[0], axis)) * a.half.x +
                         std::abs(glm::dot(a.axes[1], axis)) * a.half.y +
                         std::abs(glm::dot(a.axes[2], axis)) * a.half.z;
        const float rb = std::abs(glm::dot(b.axes[0], axis)) * b.half.x +
                         std::abs(glm::dot(b.axes[1], axis)) * b.half.y +
                         std::abs(glm::dot(b.axes[2], axis)) * b.half.z;
        const float dist = glm::dot(d, axis);
        const float overlap = ra + rb - std::abs(dist);
        // A later axis can still separate the boxes after out->depth has been written, so the
        // manifold means nothing unless BoxBox returns true.
        if (overlap <= 0.0f) return false;
        // Face axes are preferred unless an edge axis is clearly shallower: steadier normals.
        const float score = edge ? overlap * 1.05f + 1e-4f : overlap;
        if (score < bestOverlap) {
            bestOverlap = score;
            // d runs from b to a, so flipping by the sign of dist keeps the normal pointing
            // towards a.
            bestAxis = dist >= 0.0f ? axis : -axis;
            if (out) out->depth = overlap;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.axes[i], false)) return false;
    for (int i = 0; i < 3; ++i)
        if (!test(b.axes[i], false)) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(glm::cross(a.axes[i], b.axes[j]), true)) return false;
    if (!out) return true;

    out->normal = bestAxis;
    // Contact points: corners of either box inside the other, deepest first.
    struct Candidate {
        glm::vec3 p;
        float depth;
    };
    // Room for the eight corners of both boxes, the most that can be found.
    std::array<Candidate, 16> found;
    int count = 0;
    // Lets in corners lying on a face or just past it by rounding, as when equal boxes are stacked
    // flush.
    const float slack = 1e-4f + out->depth * 0.01f;
    for (const glm::vec3& c : Corners(a))
        if (InsideBox(b, c, slack)) found[count++] = {c, -glm::dot(c - b.center, bestAxis)};
    for (const glm::vec3& c : Corners(b))
        if (InsideBox(a, c, slack)) found[count++] = {c, glm::dot(c - a.center, bestAxis)};
    std::sort(found.begin(), found.begin() + count,
              [](const Candidate& x, const Candidate& y) { return x.depth > y.depth; });
    out->pointCount = std::min(count, kMaxContactPoints);
    for (int i = 0; i < out->pointCount; ++i) out->points[i] = found[i].p;
    if (out->pointCount == 0) {
        // Edge against edge: halfway between the two boxes' extreme points along the normal.
        const float ra = std::abs(glm::dot(a.axes[0], bestAxis)) * a.half.x +
                         std::abs(glm::dot(a.axes[1], bestAxis)) * a.half.y +
                         std::abs(glm::dot(a.axes[2], bestAxis)) * a.half.z;
        // The extreme point of a towards b, moved back by half the depth along the normal.
        out->points[0] = a.center - bestAxis * (ra - out->depth * 0.5f);
        out->pointCount = 1;
    }
    return true;
}

void Flip(Manifold* m) {
    // Null when only the overlap was asked for.
    if (m) m->normal = -m->normal;
}

bool Collide(const WorldShape& a, const WorldShape& b, Manifold* out) {
    if (!a.bounds.Overlaps(b.bounds)) return false;
    const bool aBox = a.kind == ShapeKind::Box, bBox = b.kind == ShapeKind::Box;
    if (aBox && bBox) {
        // The bounds of an axis-aligned box are the box itself, so they settle the question. A
        // contact still needs BoxBox for its normal, depth and points.
        if (!out && a.axisAligned && b.axisAligned) return a.bounds.OverlapsStrictly(b.bounds);
        return BoxBox(a, b, out);
    }
    if (aBox) {
        if (!CoreBox(CoreOf(b), a, out)) return false;
        Flip(out);  // CoreBox's normal points from the box (a) to the core (b)
        return true;
    }
    if (bBox) return CoreBox(CoreOf(a), b, out);
    return CoreCore(CoreOf(a), CoreOf(b), out);
}

}  // namespace

Frame FrameOf(const glm::mat4& toWorld) {
    Frame f;
    f.origin = glm::vec3(toWorld[3]);
    // Column gives lengths, so a mirrored matrix column shows up as a reversed axis and the scale
    // stays non-negative, as in the overload below.
    for (int i = 0; i < 3; ++i) f.scale[i] = Column(toWorld, i, f.axes[i]);
    return f;
}

Frame FrameOf(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    Frame f;
    f.origin = position;
    const glm::mat3 r = glm::mat3_cast(rotation);
    for (int i = 0; i < 3; ++i) {
        // A negative scale mirrors the axis; a zero one keeps the axis with no length.
        f.axes[i] = scale[i] < 0.0f ? -r[i] : r[i];
        f.scale[i] = std::abs(scale[i]);
    }
    return f;
}

WorldShape MakeBox(const Frame& frame, const glm::vec3& center, const glm::vec3& size) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = frame.ToWorld(center);
    s.axes = frame.axes;
    // The absolute size keeps the halves non-negative, which the box distance and overlap sums
    // depend on.
    s.half = 0.5f * glm::abs(size) * frame.scale;
    s.axisAligned = true;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != j && s.axes[i][j] != 0.0f) s.axisAligned = false;
    s.bounds = BoxBounds(s.center, s.axes, s.half);
    return s;
}

WorldShape MakeSphere(const Frame& frame, const glm::vec3& center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = frame.ToWorld(center);
    s.axes = frame.axes;
    // A sphere stays round under uneven scale by taking the largest: radius 0.5 at scale (1, 2, 3)
    // becomes 1.5.
    s.radius = std::abs(radius) * std::max(frame.scale.x, std::max(frame.scale.y, frame.scale.z));
    s.bounds = {s.center - glm::vec3(s.radius), s.center + glm::vec3(s.radius)};
    return s;
}

WorldShape MakeCapsule(const Frame& frame, const glm::vec3& center, float radius, float height, int direction) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.center = frame.ToWorld(center);
    // An out-of-range direction is clamped to x or z. The other two axes follow in cyclic order,
    // so y gives z and x.
    const int dir = std::clamp(direction, 0, 2), u = (dir + 1) % 3, v = (dir + 2) % 3;
    s.axes = {frame.axes[dir], frame.axes[u], frame.axes[v]};
    s.radius = std::abs(radius) * std::max(frame.scale[u], frame.scale[v]);
    // The height includes both round ends: height 2 with radius 0.5 leaves a half segment of 0.5.
    // At height 1 or less it is 0 and the capsule acts as a sphere.
    s.half = glm::vec3(std::max(0.0f, 0.5f * std::abs(height) * frame.scale[dir] - s.radius), 0.0f, 0.0f);
    const glm::vec3 h = s.axes[0] * s.half.x;
    s.bounds = {glm::min(s.center - h, s.center + h) - glm::vec3(s.radius),
                glm::max(s.center - h, s.center + h) + glm::vec3(s.radius)};
    return s;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    // Without a manifold the tests stop at the answer and skip the contact points.
    return Collide(a, b, nullptr);
}

bool Contact(const WorldShape& a, const WorldShape& b, Manifold& out) {
    // Read out only after true: on false it may be untouched or partly written.
    return Collide(a, b, &out);
}

}  // namespace engine::phys
