#pragma once
// Bounds: an axis-aligned box given by its corners. An empty box (min > max) encloses nothing
// until a point is added.

#include <glm/glm.hpp>

#include <limits>

namespace engine {

struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    static Bounds FromCenterExtents(const glm::vec3& center, const glm::vec3& extents) {
        return {center - extents, center + extents};
    }

    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }  // half the size
    glm::vec3 size() const { return max - min; }

    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool Contains(const glm::vec3& p) const {
        return glm::all(glm::lessThanEqual(min, p)) && glm::all(glm::lessThanEqual(p, max));
    }
    // From `p` to the nearest point of the box (0 inside it); an empty box is infinitely far.
    float DistanceTo(const glm::vec3& p) const {
        if (IsEmpty()) return std::numeric_limits<float>::infinity();
        return glm::length(glm::max(glm::max(min - p, p - max), glm::vec3(0.0f)));
    }

    // The smallest axis-aligned box around this box after `m` (an affine matrix). An empty box
    // stays empty.
    Bounds Transformed(const glm::mat4& m) const;
};

}  // namespace engine
