/*
 * Derives a key from each draw, sorts draw indices by key and counts the runs; the draws
 * themselves stay in place.
 */
#include "engine/render/MeshBatches.h"

#include "engine/render/Material.h"

#include <algorithm>
#include <tuple>

namespace engine {

bool MeshBatchKey::operator<(const MeshBatchKey& o) const {
    return std::tie(transparent, mesh, texture, offset.x, offset.y, scale.x, scale.y) <
           std::tie(o.transparent, o.mesh, o.texture, o.offset.x, o.offset.y, o.scale.x, o.scale.y);
}

MeshBatchKey BatchKeyOf(const MeshDraw& draw) {
    MeshBatchKey key;
    key.mesh = draw.mesh;
    if (const Material* m = draw.material) {
        key.transparent = m->color().a < 0.999f;
        // A view into the material's own string: the key must not outlive the material or a change
        // of its texture.
        key.texture = m->mainTexture();
        key.offset = m->mainTextureOffset();
        key.scale = m->mainTextureScale();
    }
    return key;
}

size_t SortIntoBatches(std::span<const MeshDraw> draws, std::vector<uint32_t>& order) {
    order.resize(draws.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stable, so draws with equal keys keep their incoming order.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return BatchKeyOf(draws[a]) < BatchKeyOf(draws[b]); });
    size_t batches = 0;
    // Comparing neighbours is enough because sorting has put equal keys side by side.
    for (size_t i = 0; i < order.size(); ++i)
        if (i == 0 || !BatchKeyOf(draws[order[i]]).SameBatch(BatchKeyOf(draws[order[i - 1]]))) ++batches;
    return batches;
}

}  // namespace engine
