#pragma once
// Vector comparison with a tolerance that prints both vectors when it fails.

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace test {

inline ::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b, float eps) {
    if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

}  // namespace test
