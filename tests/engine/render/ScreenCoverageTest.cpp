#include "engine/render/ScreenCoverage.h"

#include "engine/render/Mesh.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

// A camera at `eye` looking along +Z, in the engine's left-handed view, 90 degrees both ways.
glm::mat4 ViewProjection(glm::vec3 eye) {
    const glm::mat4 view = glm::lookAtLH(eye, eye + glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    return glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 0.3f, 100.0f) * view;
}

TEST(ScreenCoverage, ASilhouettesShareOfTheScreenFromItsFrontFacesClippedAtTheNearPlane) {
    // "quad": 1 x 1 in XY, facing -Z. At distance d a 90 degree view is 2d wide.
    const Mesh& quad = *MeshLibrary::BuiltIn("quad");
    struct Case {
        const char* name;
        glm::vec3 eye;
        glm::mat4 model;
        float share;
    };
    const glm::mat4 one(1.0f);
    const glm::mat4 turned = glm::rotate(one, glm::radians(180.0f), {0, 1, 0});  // facing +Z
    // A wall in the plane x = 1 facing the eye at the origin (-X), from far behind it to far ahead.
    const glm::mat4 wall =
        glm::scale(glm::rotate(glm::translate(one, {1, 0, 0}), glm::radians(90.0f), {0, 1, 0}), {200, 200, 1});
    const Case cases[] = {
        {"a quarter of the width and height", {0, 0, -2}, one, 1.0f / 16.0f},
        {"grown to the view's width", {0, 0, -2}, glm::scale(one, {4, 4, 1}), 1.0f},
        {"off to the side, half of it in view", {0, 0, -1}, glm::translate(one, {1, 0, 0}), 0.5f * 0.25f},
        {"its back is culled", {0, 0, -2}, turned, 0.0f},
        {"behind the eye", {0, 0, 2}, one, 0.0f},
        // What lies before the near plane is cut off; the rest fills the right half of the view.
        {"crossing the near plane", {0, 0, 0}, wall, 0.5f},
    };
    ScreenCoverage coverage(40, 40);
    for (const Case& c : cases) {
        coverage.BeginGroup();
        coverage.AddMesh(quad, ViewProjection(c.eye) * c.model);
        EXPECT_NEAR(coverage.GroupShare(), c.share, 0.03f) << c.name;
    }
}

TEST(ScreenCoverage, AGroupCountsACellOnceAndANewGroupStartsEmpty) {
    const Mesh& quad = *MeshLibrary::BuiltIn("quad");
    ScreenCoverage coverage(40, 40);
    coverage.BeginGroup();
    for (int i = 0; i < 3; ++i) coverage.AddMesh(quad, ViewProjection({0, 0, -2}));
    EXPECT_NEAR(coverage.GroupShare(), 1.0f / 16.0f, 0.01f) << "the same quad thrice";
    coverage.AddMesh(quad, ViewProjection({0, 0, -2}) * glm::translate(glm::mat4(1.0f), {1, 0, 0}));
    EXPECT_NEAR(coverage.GroupShare(), 2.0f / 16.0f, 0.01f) << "a second one beside it";
    coverage.BeginGroup();
    EXPECT_EQ(coverage.GroupShare(), 0.0f);
}

}  // namespace
