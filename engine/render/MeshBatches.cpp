/*
 * Groups mesh draws into batches and orders them for drawing. BatchKeyOf reduces a draw to what
 * its batch depends on, and SortIntoBatches sorts draw indices by that key so that equal keys sit
 * together. OrderFrontToBack relies on that grouping and must run after it, on the same draws.
 */
#include "engine/render/MeshBatches.h"

#include "engine/render/Material.h"

#include <algorithm>
#include <tuple>

namespace engine {

bool MeshBatchKey::operator<(const MeshBatchKey& o) const {
    // False sorts before true, which puts opaque draws first. Meshes compare by address, so batch
    // order can differ between runs.
    return std::tie(transparent, mesh, texture, offset.x, offset.y, scale.x, scale.y) <
           std::tie(o.transparent, o.mesh, o.texture, o.offset.x, o.offset.y, o.scale.x, o.scale.y);
}

MeshBatchKey BatchKeyOf(const MeshDraw& draw) {
    MeshBatchKey key;
    key.mesh = draw.mesh;
    if (const Material* m = draw.material) {
        key.transparent = m->color().a < 0.999f;
        // A view into the material's string: the key must not outlive it or a change of texture.
        key.texture = m->mainTexture();
        key.offset = m->mainTextureOffset();
        key.scale = m->mainTextureScale();
    }
    return key;
}

size_t SortIntoBatches(std::span<const MeshDraw> draws, std::vector<uint32_t>& order) {
    order.resize(draws.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stable, so draws of one batch keep their submitted order.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return BatchKeyOf(draws[a]) < BatchKeyOf(draws[b]); });
    size_t batches = 0;
    for (size_t i = 0; i < order.size(); ++i)
        if (i == 0 || !BatchKeyOf(draws[order[i]]).SameBatch(BatchKeyOf(draws[order[i - 1]]))) ++batches;
    return batches;
}

void OrderFrontToBack(std::span<const MeshDraw> draws, std::vector<uint32_t>& order, const glm::vec3& eye,
                      FrontToBackScratch& scratch) {
    std::vector<float>& distances = scratch.distances;
    // Indexed by draw, not by position in `order`, so the distances stay valid while `order` is
    // rearranged.
    distances.assign(draws.size(), 0.0f);
    for (uint32_t i : order) distances[i] = draws[i].worldBounds.DistanceTo(eye);  // no bounds: far
    scratch.runs.clear();
    size_t opaqueEnd = 0;
    while (opaqueEnd < order.size()) {
        const MeshBatchKey key = BatchKeyOf(draws[order[opaqueEnd]]);
        if (key.transparent) break;
        const size_t begin = opaqueEnd;
        size_t end = begin + 1;
        while (end < order.size() && BatchKeyOf(draws[order[end]]).SameBatch(key)) ++end;
        std::stable_sort(order.begin() + std::ptrdiff_t(begin), order.begin() + std::ptrdiff_t(end),
                         [&](uint32_t a, uint32_t b) { return distances[a] < distances[b]; });
        // The run is sorted by now, so its first draw is the nearest.
        scratch.runs.push_back({begin, end, distances[order[begin]]});
        opaqueEnd = end;
    }
    std::stable_sort(
        scratch.runs.begin(), scratch.runs.end(),
        [](const FrontToBackScratch::Run& a, const FrontToBackScratch::Run& b) { return a.nearest < b.nearest; });
    scratch.sorted.clear();
    for (const FrontToBackScratch::Run& run : scratch.runs)
        scratch.sorted.insert(scratch.sorted.end(), order.begin() + std::ptrdiff_t(run.begin),
                              order.begin() + std::ptrdiff_t(run.end));
    // `sorted` holds just the opaque runs, so the transparent tail of `order` is left untouched.
    std::copy(scratch.sorted.begin(), scratch.sorted.end(), order.begin());
}

}  // namespace engine
