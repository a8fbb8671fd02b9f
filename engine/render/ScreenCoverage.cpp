/*
 * Rasterises triangles onto a grid of cells to measure how much of the view they cover, and
 * separately bounds a box on the screen without using the grid. BeginGroup clears the grid,
 * AddMesh projects a mesh and sends its triangles through FillPolygon and FillTriangle, and
 * GroupShare reads the running count. Cells stay set between AddMesh calls, so overlapping meshes
 * of one group count once.
 */
#include "engine/render/ScreenCoverage.h"

#include <algorithm>
#include <cmath>

namespace engine {

// At least one cell always exists, so GroupShare never divides by zero. The cell count uses the
// clamped members, which relies on them being declared before m_cells.
ScreenCoverage::ScreenCoverage(int columns, int rows)
    : m_columns(std::max(columns, 1)), m_rows(std::max(rows, 1)), m_cells(size_t(m_columns) * size_t(m_rows), 0) {}

void ScreenCoverage::BeginGroup() {
    std::fill(m_cells.begin(), m_cells.end(), uint8_t(0));
    m_covered = 0;
}

float ScreenCoverage::GroupShare() const {
    return float(m_covered) / float(m_cells.size());
}

void ScreenCoverage::AddMesh(const Mesh& mesh, const glm::mat4& clipFromLocal) {
    m_clip.resize(mesh.positions.size());
    // Each vertex is transformed once, however many triangles share it.
    for (size_t i = 0; i < mesh.positions.size(); ++i) m_clip[i] = clipFromLocal * glm::vec4(mesh.positions[i], 1.0f);
    // Leftover indices that don't make a whole triangle are ignored, and a triangle with an index
    // past the vertices is skipped.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a >= m_clip.size() || b >= m_clip.size() || c >= m_clip.size()) continue;
        const glm::vec4 corners[3] = {m_clip[a], m_clip[b], m_clip[c]};
        FillPolygon(corners, 3);
    }
}

ScreenCoverage::Rect ScreenCoverage::ScreenRectOf(const Bounds& box, const glm::mat4& viewProjection) {
    Rect rect;
    if (box.IsEmpty()) return rect;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                               i & 4 ? box.max.z : box.min.z);
        const glm::vec4 clip = viewProjection * glm::vec4(corner, 1.0f);
        // A corner before the near plane has no usable projection, and dividing by a w of zero or
        // less would flip or blow up the result, so the whole screen is the answer that can't be
        // too small.
        if (clip.z < -clip.w || clip.w <= 0.0f) return {glm::vec2(-1.0f), glm::vec2(1.0f)};
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        rect.min = glm::min(rect.min, ndc);
        rect.max = glm::max(rect.max, ndc);
    }
    return rect;
}

float ScreenCoverage::Rect::Share() const {
    // The part off the screen is cut away first: (0, 0) to (3, 1) becomes 1 by 1, a share of 1/4
    // as the full screen measures 2 by 2. The clamp to zero matters for an empty rectangle, whose
    // two negative sides would otherwise multiply to a positive area.
    const glm::vec2 size = glm::max(glm::min(max, glm::vec2(1.0f)) - glm::max(min, glm::vec2(-1.0f)), glm::vec2(0.0f));
    return size.x * size.y / 4.0f;
}

void ScreenCoverage::FillPolygon(const glm::vec4* clip, int count) {
    // Clipped at the near plane (z >= -w): a triangle becomes at most a quadrilateral.
    glm::vec4 kept[4];
    int keptCount = 0;
    for (int i = 0; i < count; ++i) {
        const glm::vec4& p = clip[i];
        const glm::vec4& q = clip[(i + 1) % count];
        const float dp = p.z + p.w, dq = q.z + q.w;
        if (dp >= 0.0f) kept[keptCount++] = p;
        // The edge crosses the plane, so dp and dq differ in sign and the divisor can't be zero.
        // With dp = 1 and dq = -3 the new point lies 1/4 of the way from p to q.
        if ((dp >= 0.0f) != (dq >= 0.0f)) kept[keptCount++] = p + (q - p) * (dp / (dp - dq));
    }
    if (keptCount < 3) return;
    // Into cell units, y up as in clip space.
    glm::vec2 cells[4];
    for (int i = 0; i < keptCount; ++i) {
        const float w = std::max(kept[i].w, 1e-6f);
        cells[i] = {(kept[i].x / w * 0.5f + 0.5f) * float(m_columns), (kept[i].y / w * 0.5f + 0.5f) * float(m_rows)};
    }
    // A fan from the first corner; clipping kept the corners in order, so both triangles wind like
    // the original.
    for (int i = 1; i + 1 < keptCount; ++i) FillTriangle(cells[0], cells[i], cells[i + 1]);
}

void ScreenCoverage::FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Front faces wind clockwise on the screen (the renderer's front face under the engine's
    // left-handed view): a negative signed area with y up.
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // Written as a negation so that zero and NaN areas are dropped along with back faces.
    if (!(area < 0.0f)) return;
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Cells whose centre (x + 0.5) lies within the box.
    const int x0 = std::max(0, int(std::ceil(minX - 0.5f))), x1 = std::min(m_columns - 1, int(std::floor(maxX - 0.5f)));
    // For example, minY 1.2 and maxY 3.6 give rows 1 to 3, with centres 1.5, 2.5 and 3.5. Clamping
    // to the grid keeps the index into m_cells in range.
    const int y0 = std::max(0, int(std::ceil(minY - 0.5f))), y1 = std::min(m_rows - 1, int(std::floor(maxY - 0.5f)));
    auto edge = [](glm::vec2 from, glm::vec2 to, glm::vec2 p) {
        return (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
    };
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            // Clockwise: the centre is inside when it lies right of (or on) every edge.
            if (edge(a, b, p) > 0.0f || edge(b, c, p) > 0.0f || edge(c, a, p) > 0.0f) continue;
            uint8_t& cell = m_cells[size_t(y) * size_t(m_columns) + size_t(x)];
            // Counting only the first hit keeps m_covered equal to the number of set cells when
            // triangles overlap or share an edge.
            if (!cell) {
                cell = 1;
                ++m_covered;
            }
        }
    }
}

}  // namespace engine
