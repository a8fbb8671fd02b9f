#pragma once
// World-space collision shapes and the narrow phase: overlap tests for triggers and contact
// manifolds for solid pairs. Boxes are oriented boxes; spheres and capsules are a point or a
// segment with a radius. Touching shapes (zero depth) do not overlap.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>

namespace engine::phys {

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
    // Overlap with positive depth on every axis (touching does not count).
    bool OverlapsStrictly(const Aabb& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y && min.z < o.max.z &&
               o.min.z < max.z;
    }
    bool Contains(const Aabb& o) const {
        return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x && o.max.y <= max.y &&
               o.max.z <= max.z;
    }
    Aabb Grown(float margin) const { return {min - glm::vec3(margin), max + glm::vec3(margin)}; }
    static Aabb Union(const Aabb& a, const Aabb& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }
    float Area() const {
        const glm::vec3 d = max - min;
        return 2.0f * (d.x * d.y + d.y * d.z + d.z * d.x);
    }
};

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};
    // Box: its unit axes. Capsule: axes[0] is the unit direction of the segment.
    std::array<glm::vec3, 3> axes{glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};
    // Box: half extents along axes. Capsule: half.x is half the segment length.
    glm::vec3 half{0.0f};
    float radius = 0.0f;       // sphere and capsule
    bool axisAligned = false;  // a box whose axes are the world's: its bounds are its shape
    Aabb bounds;
};

// An object's placement in the world: origin, unit axes and the length of each scaled axis.
struct Frame {
    glm::vec3 origin{0.0f};
    std::array<glm::vec3, 3> axes{glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};
    glm::vec3 scale{1.0f};

    glm::vec3 ToWorld(const glm::vec3& p) const {
        return origin + axes[0] * (p.x * scale.x) + axes[1] * (p.y * scale.y) + axes[2] * (p.z * scale.z);
    }
};
// From a local-to-world matrix, or (cheaper, for root objects) from position, rotation, scale.
Frame FrameOf(const glm::mat4& toWorld);
Frame FrameOf(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

// Shape descriptions in the object's local space, placed by the object's frame.
WorldShape MakeBox(const Frame& frame, const glm::vec3& center, const glm::vec3& size);
WorldShape MakeSphere(const Frame& frame, const glm::vec3& center, float radius);
// direction: 0 = X, 1 = Y, 2 = Z; height includes both caps.
WorldShape MakeCapsule(const Frame& frame, const glm::vec3& center, float radius, float height, int direction);

constexpr int kMaxContactPoints = 4;

struct Manifold {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // from shape b towards shape a
    float depth = 0.0f;                  // how far a must move along normal to separate
    std::array<glm::vec3, kMaxContactPoints> points{};
    int pointCount = 0;
};

// True when the shapes overlap with positive depth.
bool Overlap(const WorldShape& a, const WorldShape& b);
// As Overlap, and fills the contact (normal from b to a, depth, points) when they do.
bool Contact(const WorldShape& a, const WorldShape& b, Manifold& out);

}  // namespace engine::phys
