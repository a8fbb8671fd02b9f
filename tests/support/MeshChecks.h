#pragma once
// Checks of a mesh's geometry shared by the mesh tests.

#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

namespace test {

// Every triangle has area, winds so that its face normal agrees with its vertices' normals, and
// every index is in range; normals are unit length. Returns the first fault, or "".
inline std::string CheckWindingAndNormals(const engine::Mesh& mesh) {
    if (mesh.indices.size() % 3 != 0) return "index count not a multiple of 3";
    if (mesh.normals.size() != mesh.positions.size() || mesh.uvs.size() != mesh.positions.size())
        return "attribute arrays differ in length";
    for (const glm::vec3& n : mesh.normals)
        if (std::abs(glm::length(n) - 1.0f) > 1e-4f) return "normal not unit length";
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a >= mesh.vertexCount() || b >= mesh.vertexCount() || c >= mesh.vertexCount()) return "index out of range";
        const glm::vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        if (glm::length(face) < 1e-9f) return "degenerate triangle " + std::to_string(t / 3);
        if (glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) <= 0.0f)
            return "triangle " + std::to_string(t / 3) + " winds against its normals";
    }
    return "";
}

}  // namespace test
