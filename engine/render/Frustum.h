#pragma once
// Frustum: the six planes of a view volume, taken from a view × projection matrix (clip depth
// -1..1), for culling. A box is outside only when it lies wholly behind one plane, so the test
// never drops a box that can be seen; a box near a corner of the volume may be kept although it
// is not seen.

#include "engine/render/internal/Bounds.h"

#include <glm/glm.hpp>

#include <array>

namespace engine {

struct Frustum {
    // Each plane (n, d) keeps the points p with dot(n, p) + d >= 0.
    std::array<glm::vec4, 6> planes{};  // left, right, bottom, top, near, far

    static Frustum FromViewProjection(const glm::mat4& viewProjection);

    // False only when `box` is wholly outside; an empty or non-finite box counts as inside.
    bool Intersects(const Bounds& box) const;
};

}  // namespace engine
