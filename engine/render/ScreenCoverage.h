#pragma once
// ScreenCoverage: how much of the screen a group of meshes covers, measured on a coarse grid of
// cells over the view: the group's triangles are clipped at the near plane and filled, a cell
// counting when its centre lies inside a front-facing triangle (back faces are culled, as the
// renderer culls them). There is no depth test: a group's share is its silhouette, what it would
// cover drawn alone, so a nearer object in front of it does not make it smaller.
//
//   ScreenCoverage coverage(90, 160);
//   coverage.BeginGroup();
//   coverage.AddMesh(mesh, projection * view * localToWorld);
//   float share = coverage.GroupShare();  // 0..1

#include "engine/render/Mesh.h"
#include "engine/render/internal/Bounds.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class ScreenCoverage {
public:
    ScreenCoverage(int columns, int rows);

    // Starts a group with no cell covered.
    void BeginGroup();
    // Fills the cells `mesh` covers through `clipFromLocal` (clip space with depth -1..1).
    void AddMesh(const Mesh& mesh, const glm::mat4& clipFromLocal);
    // The share of the cells the group's meshes cover, 0 to 1.
    float GroupShare() const;

    // A rectangle of the screen (x and y -1 to 1) that holds all a mesh within the world box
    // `box` can cover: round its projected corners, all of the screen when a corner lies before
    // the near plane; empty (min > max) for an empty box.
    struct Rect {
        glm::vec2 min{1.0f};
        glm::vec2 max{-1.0f};
        void Encapsulate(const Rect& o) {
            min = glm::min(min, o.min);
            max = glm::max(max, o.max);
        }
        // Its share of the screen, 0 to 1.
        float Share() const;
    };
    static Rect ScreenRectOf(const Bounds& box, const glm::mat4& viewProjection);

private:
    void FillPolygon(const glm::vec4* clip, int count);
    void FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c);

    int m_columns;
    int m_rows;
    std::vector<uint8_t> m_cells;
    std::vector<glm::vec4> m_clip;  // a mesh's vertices in clip space
    size_t m_covered = 0;
};

}  // namespace engine
