// The frustum test never drops a box that has a point in the view volume.

#include "engine/render/Frustum.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <limits>
#include <random>

using namespace engine;

namespace {

// Tests the clip inequalities without dividing by w: a point is inside when x, y and z each lie
// between -w and w. That z range matches the NO projections used below, and w > 0 rejects points
// behind the eye.
bool InClip(const glm::mat4& viewProjection, const glm::vec3& p) {
    const glm::vec4 c = viewProjection * glm::vec4(p, 1.0f);
    return c.w > 0.0f && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
}

// Only one direction is asserted for each box, since a frustum test may keep a box that is out of
// view but must not drop one that is in it.
TEST(FrustumTest, ABoxWithAVisiblePointIsNeverCulled) {
    struct View {
        float fov, aspect, near, far;
        glm::vec3 eye, target;
    };
    const View views[] = {
        {50.0f, 720.0f / 1280.0f, 0.3f, 60.0f, {0, 6, -8}, {0, 0, 4}},
        {90.0f, 1.5f, 1.0f, 30.0f, {3, -2, 5}, {-4, 1, -7}},
        {20.0f, 0.5f, 0.1f, 500.0f, {0, 0, 0}, {0, 0, 1}},
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> where(-40.0f, 40.0f);
    std::uniform_real_distribution<float> size(0.0f, 12.0f);
    for (const View& v : views) {
        const glm::mat4 vp = glm::perspectiveLH_NO(glm::radians(v.fov), v.aspect, v.near, v.far) *
                             glm::lookAtLH(v.eye, v.target, glm::vec3(0, 1, 0));
        const Frustum frustum = Frustum::FromViewProjection(vp);
        int culled = 0, seen = 0;
        for (int i = 0; i < 2000; ++i) {
            const glm::vec3 c(where(rng), where(rng), where(rng));
            const glm::vec3 e(size(rng), size(rng), size(rng));
            const Bounds box = Bounds::FromCenterExtents(c, e);
            bool visible = false;
            // Eight steps give 9 x 9 x 9 = 729 sample points, with the corners included. A box
            // that is visible only between samples counts as unseen.
            constexpr int kSteps = 8;
            for (int x = 0; x <= kSteps && !visible; ++x)
                for (int y = 0; y <= kSteps && !visible; ++y)
                    for (int z = 0; z <= kSteps && !visible; ++z)
                        visible = InClip(vp, box.min + box.size() * glm::vec3(x, y, z) / float(kSteps));
            if (visible) {
                ++seen;
                EXPECT_TRUE(frustum.Intersects(box)) << "fov " << v.fov << ", box " << i;
            } else if (!frustum.Intersects(box)) {
                ++culled;
            }
        }
        // Without these two counts the test could pass with hardly a visible box, or with an
        // Intersects that keeps everything.
        EXPECT_GT(seen, 20) << "fov " << v.fov;
        EXPECT_GT(culled, 500) << "fov " << v.fov << ": the test culls boxes out of view";
    }
}

TEST(FrustumTest, EmptyAndNonFiniteBoxesAreKept) {
    const Frustum frustum = Frustum::FromViewProjection(glm::perspectiveLH_NO(1.0f, 1.0f, 0.3f, 100.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(frustum.Intersects(Bounds{}));
    // This box and the next differ only in x. At z = -50 the finite one is behind the view and
    // culled, so it is the NaN that keeps this one.
    EXPECT_TRUE(frustum.Intersects(Bounds::FromCenterExtents({nan, 0, -50}, glm::vec3(1))));
    EXPECT_FALSE(frustum.Intersects(Bounds::FromCenterExtents({0, 0, -50}, glm::vec3(1))));
}

}  // namespace
