/*
 * Tests procedural meshes: lathes turned from a profile of (radius, height) points around the Y
 * axis, the built-in shapes, and the library that hands meshes out by name. Vertex counts follow
 * from rings times segments plus one, and a shared helper checks triangle winding against the
 * normals. Tests that provoke errors read them from a log capture and keep the console off
 * meanwhile.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "support/MeshChecks.h"

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

using test::CheckWindingAndNormals;

namespace {

// Compares each component on its own, so the points may differ by almost `eps` on all three axes
// at once. A NaN component makes the result false.
bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-5f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// Two profile points give two rings. Eight segments need nine vertices per ring, and each segment
// is a quad of two triangles, so 8 x 6 = 48 indices.
TEST(LatheMesh, TubeHasRingsOfVerticesAndOutwardNormals) {
    const glm::vec2 profile[] = {{1.0f, 0.0f}, {1.0f, 2.0f}};
    const auto mesh = MeshLibrary::BuildLathe("tube", profile, 8);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount(), 2u * 9u) << "two rings, the seam doubled";
    EXPECT_EQ(mesh->indices.size(), 8u * 6u);
    EXPECT_EQ(CheckWindingAndNormals(*mesh), "");
    for (size_t i = 0; i < mesh->vertexCount(); ++i) {
        const glm::vec3 p = mesh->positions[i];
        // The wall is vertical, so its normal is the position with the height dropped. All
        // vertices lie at radius 1, so the length is never zero here.
        const glm::vec3 radial = glm::normalize(glm::vec3(p.x, 0.0f, p.z));
        EXPECT_TRUE(Near(mesh->normals[i], radial)) << i;
    }
    // Eight segments are 45° steps, which put vertices on both horizontal axes, so the bounds
    // reach the full radius. Six segments would fall short on one axis.
    EXPECT_TRUE(Near(mesh->bounds.min, {-1, 0, -1}));
    EXPECT_TRUE(Near(mesh->bounds.max, {1, 2, 1}));
    // v runs along the profile from first point to last, and u reaches 1 on the second copy of the
    // seam, which is why the seam is doubled.
    EXPECT_FLOAT_EQ(mesh->uvs.front().y, 0.0f);
    EXPECT_FLOAT_EQ(mesh->uvs.back().y, 1.0f);
    EXPECT_FLOAT_EQ(mesh->uvs.back().x, 1.0f);
}

TEST(LatheMesh, PanKeepsAHardEdgeAndClosesItsBaseAtTheAxis) {
    // Base from the axis outwards, then the wall up: a 90° corner.
    const glm::vec2 profile[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.3f}};
    const auto pan = MeshLibrary::BuildLathe("pan", profile, 12);
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->vertexCount(), 4u * 13u) << "the corner has a ring for each side";
    EXPECT_EQ(pan->indices.size(), 12u * 3u + 12u * 6u) << "one triangle per segment at the axis";
    EXPECT_EQ(CheckWindingAndNormals(*pan), "");
    // Each vertex must face either straight down or straight outwards. A normal averaged across
    // the corner would go to the second branch and fail there, and the totals of 26 show two full
    // rings on each side.
    size_t down = 0, out = 0;
    for (size_t i = 0; i < pan->vertexCount(); ++i) {
        const glm::vec3 p = pan->positions[i], n = pan->normals[i];
        if (Near(n, {0, -1, 0})) {
            ++down;
            EXPECT_NEAR(p.y, 0.0f, 1e-6f);
        } else {
            ++out;
            EXPECT_TRUE(Near(n, glm::normalize(glm::vec3(p.x, 0, p.z)))) << i;
        }
    }
    EXPECT_EQ(down, 2u * 13u);
    EXPECT_EQ(out, 2u * 13u);
    EXPECT_TRUE(Near(pan->bounds.min, {-1, 0, -1}));
    EXPECT_TRUE(Near(pan->bounds.max, {1, 0.3f, 1}));

    // A gentle bend is smoothed: one shared ring.
    const glm::vec2 bowl[] = {{1.0f, 0.0f}, {1.0f, 1.0f}, {1.1f, 2.0f}};
    // The wall leans out by 0.1 over a height of 1, about 6°, so the middle point keeps a single
    // ring: 3 x 7 = 21 vertices, where a split would give 28.
    const auto smooth = MeshLibrary::BuildLathe("bowl", bowl, 6);
    ASSERT_NE(smooth, nullptr);
    EXPECT_EQ(smooth->vertexCount(), 3u * 7u);
    EXPECT_EQ(CheckWindingAndNormals(*smooth), "");
}

// One case for each refusal: a single point, two segments, a negative radius, the same point twice
// in a row, and a NaN. Each must return null and log exactly one line, hence five lines in all.
TEST(LatheMesh, BadProfilesAreRefusedWithOneErrorLine) {
    ScopedLogCapture log;
    Log::SetConsoleEnabled(false);
    const std::vector<glm::vec2> one = {{1, 0}};
    const std::vector<glm::vec2> ok = {{1, 0}, {1, 1}};
    const std::vector<glm::vec2> negative = {{1, 0}, {-1, 1}};
    const std::vector<glm::vec2> repeated = {{1, 0}, {1, 0}, {1, 1}};
    const std::vector<glm::vec2> nan = {{1, 0}, {NAN, 1}};
    struct Case {
        const std::vector<glm::vec2>* profile;
        int segments;
    };
    for (const Case& c : {Case{&one, 8}, Case{&ok, 2}, Case{&negative, 8}, Case{&repeated, 8}, Case{&nan, 8}})
        EXPECT_EQ(MeshLibrary::BuildLathe("cup", *c.profile, c.segments), nullptr);
    // Switched back on before the fatal assert, which would otherwise leave the function with the
    // console still off for later tests.
    Log::SetConsoleEnabled(true);
    ASSERT_EQ(log.Lines().size(), 5u);
    EXPECT_EQ(log.Lines()[0], "Lathe mesh 'cup' couldn't be built: the profile needs at least 2 points");
}

TEST(MeshLibrary, BuiltInShapesHaveTheirSizesAndSoundGeometry) {
    struct Case {
        const char* name;
        glm::vec3 min, max;
    };
    const Case cases[] = {
        {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        {"quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
        {"sphere_low", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    };
    // Built-in shapes are found by name without being added first.
    for (const Case& c : cases) {
        const auto mesh = MeshLibrary::Shared().Find(c.name);
        ASSERT_NE(mesh, nullptr) << c.name;
        EXPECT_EQ(mesh->name, c.name);
        EXPECT_TRUE(Near(mesh->bounds.min, c.min, 1e-4f)) << c.name;
        EXPECT_TRUE(Near(mesh->bounds.max, c.max, 1e-4f)) << c.name;
        EXPECT_EQ(CheckWindingAndNormals(*mesh), "") << c.name;
        // Closed shapes: every normal points away from the centre.
        if (c.name != std::string("plane") && c.name != std::string("quad")) {
            // This holds because these shapes are convex around the origin. The plane and the quad
            // pass through the origin, so their dot product is 0 and they are left out.
            for (size_t i = 0; i < mesh->vertexCount(); ++i)
                ASSERT_GT(glm::dot(mesh->normals[i], mesh->positions[i]), 0.0f) << c.name << " vertex " << i;
        }
    }
    // Six faces with four corners of their own, since a corner shared between faces couldn't carry
    // three different normals; 6 x 2 triangles x 3 = 36 indices.
    EXPECT_EQ(MeshLibrary::Shared().Find("cube")->vertexCount(), 24u);
    EXPECT_EQ(MeshLibrary::Shared().Find("cube")->indices.size(), 36u);
    EXPECT_EQ(MeshLibrary::Shared().Find("plane")->normals[0], glm::vec3(0, 1, 0));
    EXPECT_EQ(MeshLibrary::Shared().Find("quad")->normals[0], glm::vec3(0, 0, -1));
    EXPECT_EQ(MeshLibrary::Shared().Find("sphere"), MeshLibrary::Shared().Find("sphere")) << "built once";
}

TEST(MeshLibrary, AddedLatheMeshesAreFoundByNameAndNamesAreNotReused) {
    ScopedLogCapture log;
    Log::SetConsoleEnabled(false);
    MeshLibrary library;
    const glm::vec2 cup[] = {{0.0f, 0.0f}, {0.4f, 0.0f}, {0.5f, 1.0f}};
    const auto made = library.AddLathe("Cup", cup, 16);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(library.Find("Cup"), made);
    // Same name but 8 segments instead of 16: the add is refused, and the lookup below must still
    // return the first mesh.
    EXPECT_EQ(library.AddLathe("Cup", cup, 8), nullptr);
    EXPECT_EQ(library.AddLathe("cube", cup, 8), nullptr) << "built-in names are taken";
    EXPECT_EQ(library.Find("Cup"), made);
    EXPECT_FALSE(library.Remove("cube"));
    EXPECT_TRUE(library.Remove("Cup"));
    EXPECT_EQ(library.Find("Cup"), nullptr);
    EXPECT_EQ(MeshLibrary::Shared().Find("Cup"), nullptr) << "libraries are separate";
    Log::SetConsoleEnabled(true);
    // Only the two refused adds are logged. The refused removal of "cube" and the lookups that
    // find nothing stay silent.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"MeshLibrary: mesh 'Cup' couldn't be added: the name is taken",
                                                     "MeshLibrary: mesh 'cube' couldn't be added: the name is taken"}));
}

}  // namespace
