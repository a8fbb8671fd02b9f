#pragma once
// Mesh: triangle geometry as the renderer reads it. Each triangle (a, b, c) winds so that
// (b − a) × (c − a) points to the side its normals face (the outside). MeshLibrary names meshes: the built-in shapes
// ("cube", "sphere", "sphere_low", "cylinder", "capsule", "cone", "plane", "quad", built once per process) and lathe
// meshes made by turning a 2D profile about the Y axis (pans, cups, bowls).
//
// Built-in sizes: cube 1×1×1; sphere diameter 1 (20 segments, 12 rings; "sphere_low" 8 and 4, for
// small things); cylinder and capsule diameter 1, height 2 (capsule 16 segments, 4 rings a cap);
// cone base diameter 1, height 1; all centred on the origin. Plane 10×10 in XZ facing +Y;
// quad 1×1 in XY facing −Z.

#include "engine/render/internal/Bounds.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;  // three per triangle
    Bounds bounds;                  // local space, from the positions

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    void RecalculateBounds();
};

class MeshLibrary {
public:
    // The library of the process (main thread only); mesh renderers look names up here. Its
    // meshes never change once added (the game adds its shapes as it registers its components,
    // before any world), so the worlds of a process share it.
    static MeshLibrary& Shared();

    // The named mesh (a built-in or one added here); null if none.
    std::shared_ptr<const Mesh> Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }

    // Registers `mesh` under `name`; refused (false, one error line) for a taken name.
    bool Add(std::string name, std::shared_ptr<const Mesh> mesh);
    // Builds a lathe mesh (see BuildLathe) and registers it; null when refused.
    std::shared_ptr<const Mesh> AddLathe(std::string name, std::span<const glm::vec2> profile, int segments,
                                         float creaseAngle = kDefaultCreaseAngle);
    // Forgets an added mesh (built-ins stay); renderers holding it keep their copy.
    bool Remove(std::string_view name);

    static constexpr float kDefaultCreaseAngle = 45.0f;

    // Turns `profile`, points of (radius, height) in order, about the Y axis in `segments` steps.
    // Walk the profile so that its outside is on the right of the direction of travel (upwards
    // along an outer wall, outwards along a base seen from below) and the normals point out.
    // Where two profile steps meet at more than `creaseAngle` degrees the edge is hard (two
    // rings of vertices), otherwise the normals are smoothed. Profile points on the axis give
    // triangles, not slivers. Null, with one error line naming the mesh, for fewer than 2
    // points, fewer than 3 segments, a negative or non-finite value, or a zero-length step.
    static std::shared_ptr<Mesh> BuildLathe(std::string name, std::span<const glm::vec2> profile, int segments,
                                            float creaseAngle = kDefaultCreaseAngle);

    // The built-in shape of that name, or null.
    static std::shared_ptr<const Mesh> BuiltIn(std::string_view name);

private:
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> m_meshes;
};

}  // namespace engine
