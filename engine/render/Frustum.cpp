#include "engine/render/Frustum.h"

namespace engine {

Frustum Frustum::FromViewProjection(const glm::mat4& m) {
    // A clip-space point is inside when -w <= x, y, z <= w; each side is a row combination.
    const glm::vec4 x(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 y(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 z(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
    return {{w + x, w - x, w + y, w - y, w + z, w - z}};
}

bool Frustum::Intersects(const Bounds& box) const {
    if (box.IsEmpty()) return true;
    const glm::vec3 c = box.center();
    const glm::vec3 e = box.extents();
    for (const glm::vec4& p : planes) {
        const glm::vec3 n(p);
        // The box's corner farthest along the normal is behind the plane: all of it is.
        const float reach = glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e);
        if (reach < 0.0f) return false;  // a NaN compares false and keeps the box
    }
    return true;
}

}  // namespace engine
