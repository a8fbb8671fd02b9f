#include "game/play/GameMeshes.h"

#include "engine/render/Mesh.h"
#include "support/MeshChecks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const engine::Mesh& GameMesh(const char* name) {
    Game::AddGameMeshes();
    const std::shared_ptr<const engine::Mesh> mesh = engine::MeshLibrary::Shared().Find(name);
    EXPECT_NE(mesh, nullptr) << name;
    static const engine::Mesh empty;
    return mesh ? *mesh : empty;
}

TEST(GameMeshes, EveryMeshIsClosedToItsOutsideAndNamed) {
    for (const char* name : {"pan", "pan_rim", "cup", "lid", "ring", "disc", "puff"}) {
        const engine::Mesh& mesh = GameMesh(name);
        EXPECT_GT(mesh.triangleCount(), 0u) << name;
        EXPECT_EQ(test::CheckWindingAndNormals(mesh), "") << name;
    }
}

TEST(GameMeshes, ThePansRimIsARingOnTopOfItsWallNotALidOverIt) {
    const engine::Mesh& pan = GameMesh("pan");
    const engine::Mesh& rim = GameMesh("pan_rim");
    EXPECT_NEAR(rim.bounds.max.y - pan.bounds.max.y, 0.035f, 1e-3f) << "the lip stands a tube's radius above the wall";
    EXPECT_GT(rim.bounds.max.x, pan.bounds.max.x) << "the lip rolls over the wall's outside";
    // Nothing of the rim lies over the pan's hollow: the inside stays open to the camera.
    for (const glm::vec3& p : rim.positions) {
        const float radius = std::hypot(p.x, p.z);
        ASSERT_GT(radius, 0.57f) << "a rim vertex over the hollow at radius " << radius;
    }
}

TEST(GameMeshes, ALidIsFlatAndOverhangsTheCupsRim) {
    const engine::Mesh& cup = GameMesh("cup");
    const engine::Mesh& lid = GameMesh("lid");
    EXPECT_GT(lid.bounds.max.x, cup.bounds.max.x) << "the lid's lip reaches past the cup's rim";
    const float width = lid.bounds.max.x - lid.bounds.min.x;
    const float height = lid.bounds.max.y - lid.bounds.min.y;
    EXPECT_LT(height, width * 0.2f) << "a low lid, not a dome";
}

TEST(GameMeshes, APuffIsAClusterThatFillsItsUnitBoxOnEveryAxis) {
    const engine::Mesh& puff = GameMesh("puff");
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(puff.bounds.max[axis], 0.5f) << axis;
        EXPECT_GE(puff.bounds.min[axis], -0.5f) << axis;
        EXPECT_GT(puff.bounds.max[axis] - puff.bounds.min[axis], 0.75f) << "lobes reach out along axis " << axis;
    }
    // A cluster, not one sphere: many vertices lie inside another lobe's reach, so the
    // surface has dents where lobes meet (points far closer to the centre than the bounds).
    size_t dented = 0;
    for (const glm::vec3& p : puff.positions)
        if (glm::length(p) < 0.33f) ++dented;
    EXPECT_GT(dented, puff.positions.size() / 4);
}

}  // namespace
