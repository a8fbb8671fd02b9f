/*
 * Checks how a list of mesh draws is grouped into batches and how those batches are then put in
 * order by distance from an eye. The draws are addressed through `order`, a list of indices that
 * SortIntoBatches fills and OrderFrontToBack rearranges, so the second call needs the result of
 * the first for the same draws. Draws hold raw mesh and material pointers, which is why each test
 * keeps the owning handles alive to its end.
 */
#include "engine/render/MeshBatches.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(MeshBatchesTest, DrawsShareABatchByMeshAndLookNotColour) {
    const auto cube = MeshLibrary::BuiltIn("cube");
    const auto sphere = MeshLibrary::BuiltIn("sphere");
    auto red = Material::Create("Red", {1, 0, 0, 1});
    auto blue = Material::Create("Blue", {0, 0, 1, 1});
    auto belt = Material::Create("Belt");
    belt->SetMainTexture("Textures/belt.png");
    // Differs from `belt` only in name and offset, so a second batch can only come from the
    // offset.
    auto beltScrolled = Material::Create("Belt 2");
    beltScrolled->SetMainTexture("Textures/belt.png");
    beltScrolled->SetMainTextureOffset({0.5f, 0});
    // An alpha of 0.5 in the colour is enough to make the material transparent; no other setting
    // is touched.
    auto glass = Material::Create("Glass", {1, 1, 1, 0.5f});

    struct Case {
        const char* name;
        std::vector<std::pair<const Mesh*, const Material*>> draws;
        size_t batches;
    };
    const Case cases[] = {
        {"nothing", {}, 0},
        {"colours ride on the instance", {{cube.get(), red.get()}, {cube.get(), blue.get()}, {cube.get(), nullptr}}, 1},
        {"two meshes", {{cube.get(), red.get()}, {sphere.get(), red.get()}, {cube.get(), blue.get()}}, 2},
        {"a texture is a look", {{cube.get(), red.get()}, {cube.get(), belt.get()}}, 2},
        {"so is its offset", {{cube.get(), belt.get()}, {cube.get(), beltScrolled.get()}, {cube.get(), belt.get()}}, 2},
        {"transparent apart", {{cube.get(), red.get()}, {cube.get(), glass.get()}}, 2},
    };
    // Reused for each case without clearing, so the size check below also shows that old indices
    // don't stay behind when a case has fewer draws than the last.
    std::vector<uint32_t> order;
    for (const Case& c : cases) {
        std::vector<MeshDraw> draws;
        for (const auto& [mesh, material] : c.draws) {
            MeshDraw draw;
            draw.mesh = mesh;
            draw.material = material;
            draws.push_back(draw);
        }
        EXPECT_EQ(SortIntoBatches(draws, order), c.batches) << c.name;
        ASSERT_EQ(order.size(), draws.size()) << c.name;
        // Runs are contiguous, and transparent draws come last.
        bool seenTransparent = false;
        for (uint32_t i : order) {
            const bool transparent = BatchKeyOf(draws[i]).transparent;
            // With red at index 0 and glass at 1, the order 0, 1 passes and 1, 0 fails.
            EXPECT_FALSE(seenTransparent && !transparent) << c.name;
            seenTransparent = seenTransparent || transparent;
        }
    }
}

TEST(MeshBatchesTest, OpaqueBatchesAndTheirDrawsGoNearestFirstTransparentOnesLast) {
    const auto cube = MeshLibrary::BuiltIn("cube");
    const auto sphere = MeshLibrary::BuiltIn("sphere");
    auto red = Material::Create("Red", {1, 0, 0, 1});
    auto glass = Material::Create("Glass", {1, 1, 1, 0.5f});
    struct Item {
        const Mesh* mesh;
        const Material* material;
        float z;  // a unit box there, seen from the origin
    };
    // Cubes at 9 and 3 (nearest 2.5), spheres at 6 and 5 (nearest 4.5), glass cubes at 1 and 8.
    const Item items[] = {{cube.get(), red.get(), 9}, {sphere.get(), red.get(), 6}, {cube.get(), glass.get(), 1},
                          {cube.get(), red.get(), 3}, {sphere.get(), red.get(), 5}, {cube.get(), glass.get(), 8}};
    std::vector<MeshDraw> draws;
    for (const Item& item : items) {
        MeshDraw draw;
        draw.mesh = item.mesh;
        draw.material = item.material;
        draw.worldBounds = Bounds::FromCenterExtents({0, 0, item.z}, glm::vec3(0.5f));
        draws.push_back(draw);
    }
    std::vector<uint32_t> order;
    FrontToBackScratch scratch;
    for (const glm::vec3 eye : {glm::vec3(0.0f), glm::vec3(0, 0, 20)}) {
        // Red cubes, red spheres and glass cubes make three batches. Sorting again for each eye
        // gives the next step grouped input that doesn't depend on the previous eye.
        ASSERT_EQ(SortIntoBatches(draws, order), 3u);
        OrderFrontToBack(draws, order, eye, scratch);
        std::vector<float> zs;
        for (uint32_t i : order) zs.push_back(items[i].z);
        // The transparent batch keeps its draws' order and its place at the end.
        const std::vector<float> expected =
            eye.z == 0.0f ? std::vector<float>{3, 9, 5, 6, 1, 8} : std::vector<float>{9, 3, 6, 5, 1, 8};
        // Seen from z 20 the cube at 9 is 10.5 away and the sphere at 6 is 13.5 away, so cubes
        // still lead but each batch turns round. The glass cubes stay 1, 8 although the one at 8
        // is now nearer.
        EXPECT_EQ(zs, expected) << "eye at z " << eye.z;
    }
}

}  // namespace
