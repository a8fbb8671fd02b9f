#include "engine/render/internal/Bounds.h"

namespace engine {

Bounds Bounds::Transformed(const glm::mat4& m) const {
    if (IsEmpty()) return *this;
    // The centre moves with the matrix; each world half-axis is the sum of the absolute
    // contributions of the local half-axes.
    const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
    const glm::vec3 e = extents();
    const glm::mat3 a(glm::abs(glm::vec3(m[0])), glm::abs(glm::vec3(m[1])), glm::abs(glm::vec3(m[2])));
    return FromCenterExtents(c, a * e);
}

}  // namespace engine
