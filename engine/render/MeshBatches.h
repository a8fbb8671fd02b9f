#pragma once
// MeshBatches: how a frame's mesh draws fall into instanced draw calls. Draws share a batch when
// they have the same mesh, the same material look apart from the colour (main texture, its
// offset and scale) and the same blending (opaque, or transparent for a colour alpha below 1);
// the colour rides on each instance. Every render backend batches by this rule, so the null
// backend's count is the number of 3D draw calls a GL frame makes.

#include "engine/render/DrawLists.h"

#include <glm/glm.hpp>

#include <span>
#include <string_view>
#include <vector>

namespace engine {

struct MeshBatchKey {
    bool transparent = false;  // drawn after every opaque batch
    const Mesh* mesh = nullptr;
    std::string_view texture;  // asset address; empty for none
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};

    bool SameBatch(const MeshBatchKey& o) const {
        return transparent == o.transparent && mesh == o.mesh && texture == o.texture && offset == o.offset &&
               scale == o.scale;
    }
    // Opaque first, then by mesh and look.
    bool operator<(const MeshBatchKey& o) const;
};

MeshBatchKey BatchKeyOf(const MeshDraw& draw);

// Sorts `order` (indices into `draws`, refilled here) so that each batch is one run, and returns
// the number of batches.
size_t SortIntoBatches(std::span<const MeshDraw> draws, std::vector<uint32_t>& order);

// Then orders the opaque batches of `order` (as SortIntoBatches left it) nearest to `eye` first,
// a batch by its nearest draw, and the draws in each nearest first (by their world bounds), so
// the depth test spares the shading of what they hide: the counter goes before the table under
// it. Transparent batches keep their place after them.
struct FrontToBackScratch {
    struct Run {
        size_t begin = 0;
        size_t end = 0;
        float nearest = 0.0f;
    };
    std::vector<float> distances;  // by draw index
    std::vector<Run> runs;
    std::vector<uint32_t> sorted;
};
void OrderFrontToBack(std::span<const MeshDraw> draws, std::vector<uint32_t>& order, const glm::vec3& eye,
                      FrontToBackScratch& scratch);

}  // namespace engine
