/*
 * Builds triangle meshes in code and looks them up by name. The round built-in shapes start as a
 * 2D profile that BuildLathe checks, splits into rings and turns about the Y axis; the cube and
 * the flat grids lay out their faces directly. BuiltIn makes the whole set on first use and then
 * reads from it, while added meshes live in the library's own map. Find tries the built-ins first,
 * and Add and AddLathe refuse a name that Find already knows.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

void Mesh::RecalculateBounds() {
    // Starting again from an empty box lets the bounds shrink when positions have changed; with no
    // positions the box stays empty.
    bounds = Bounds{};
    for (const glm::vec3& p : positions) bounds.Encapsulate(p);
}

// --- lathe ---

std::shared_ptr<Mesh> MeshLibrary::BuildLathe(std::string name, std::span<const glm::vec2> profile, int segments,
                                              float creaseAngle) {
    // Holds `name` by reference, so it can only be used before the name is moved into the mesh
    // below.
    auto refuse = [&name](std::string_view why) {
        Log::Error("Lathe mesh '{0}' couldn't be built: {1}", name, std::string(why));
        return std::shared_ptr<Mesh>();
    };
    if (profile.size() < 2) return refuse("the profile needs at least 2 points");
    if (segments < 3) return refuse("it needs at least 3 segments");
    for (const glm::vec2& p : profile)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < 0.0f)
            return refuse("profile radii must be finite and not negative");

    // Outward normal of each profile step (the right-hand side of its direction).
    const size_t steps = profile.size() - 1;
    std::vector<glm::vec2> stepNormal(steps);
    std::vector<float> length(profile.size(), 0.0f);  // along the profile, for v
    for (size_t k = 0; k < steps; ++k) {
        const glm::vec2 d = profile[k + 1] - profile[k];
        const float len = glm::length(d);
        if (!(len > 0.0f)) return refuse("two consecutive profile points are the same");
        // An upward step (0, 1) gives the normal (1, 0), pointing away from the axis.
        stepNormal[k] = glm::vec2(d.y, -d.x) / len;
        length[k + 1] = length[k] + len;
    }

    // Rings: one per profile point, two where the profile turns sharply.
    struct Ring {
        glm::vec2 point;
        glm::vec2 normal;
        float v;
    };
    std::vector<Ring> rings;
    // The ring where each step starts and the one where it ends. Steps meeting at a smooth point
    // share a ring; at a hard edge each has its own.
    std::vector<size_t> stepStart(steps), stepEnd(steps);
    // Cosine falls as the angle grows, so a dot product at or above this value means a turn within
    // the crease angle. At 45 degrees the limit is about 0.707, and a right-angled corner, with a
    // dot product of 0, becomes a hard edge.
    const float creaseCos = std::cos(glm::radians(std::clamp(creaseAngle, 0.0f, 180.0f)));
    for (size_t i = 0; i < profile.size(); ++i) {
        const float v = length[i] / length.back();
        const std::optional<glm::vec2> before = i > 0 ? std::optional(stepNormal[i - 1]) : std::nullopt;
        const std::optional<glm::vec2> after = i < steps ? std::optional(stepNormal[i]) : std::nullopt;
        if (!before) {
            stepStart[i] = rings.size();
            rings.push_back({profile[i], *after, v});
        } else if (!after) {
            stepEnd[i - 1] = rings.size();
            rings.push_back({profile[i], *before, v});
        } else if (glm::dot(*before, *after) >= creaseCos) {
            const glm::vec2 sum = *before + *after;
            const float len = glm::length(sum);
            stepEnd[i - 1] = stepStart[i] = rings.size();
            // Opposite normals add up to zero when the profile doubles back on itself; the next
            // step's normal then stands in, avoiding a division by zero.
            rings.push_back({profile[i], len > 0.0f ? sum / len : *after, v});
        } else {
            stepEnd[i - 1] = rings.size();
            rings.push_back({profile[i], *before, v});
            stepStart[i] = rings.size();
            rings.push_back({profile[i], *after, v});
        }
    }

    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    // With 24 segments there are 25 columns: the first and last share a position but carry u = 0
    // and u = 1, so the last strip doesn't run the texture backwards.
    const size_t columns = size_t(segments) + 1;  // the seam is doubled for the texture
    mesh->positions.reserve(rings.size() * columns);
    mesh->normals.reserve(rings.size() * columns);
    mesh->uvs.reserve(rings.size() * columns);
    for (const Ring& ring : rings) {
        for (size_t j = 0; j < columns; ++j) {
            const float u = float(j) / float(segments);
            const float theta = u * glm::two_pi<float>();
            // Exact values for the last column make it coincide with the first; the sine of a
            // rounded full turn is not quite 0 and could leave a crack.
            const float c = j == size_t(segments) ? 1.0f : std::cos(theta);
            const float s = j == size_t(segments) ? 0.0f : std::sin(theta);
            mesh->positions.emplace_back(ring.point.x * c, ring.point.y, ring.point.x * s);
            mesh->normals.emplace_back(ring.normal.x * c, ring.normal.y, ring.normal.x * s);
            mesh->uvs.emplace_back(u, ring.v);
        }
    }
    // Joins each step's two rings with up to two triangles per segment. The cylinder's base starts
    // on the axis and its top ends there, so each gives 24 triangles, and its wall gives 48. A
    // step lying on the axis adds none.
    for (size_t k = 0; k < steps; ++k) {
        const bool startOffAxis = profile[k].x > 0.0f;
        const bool endOffAxis = profile[k + 1].x > 0.0f;
        for (size_t j = 0; j < size_t(segments); ++j) {
            const auto a0 = uint32_t(stepStart[k] * columns + j), a1 = a0 + 1;
            const auto b0 = uint32_t(stepEnd[k] * columns + j), b1 = b0 + 1;
            // A profile end on the axis collapses its edge of the quad: keep the other triangle.
            if (startOffAxis) mesh->indices.insert(mesh->indices.end(), {a0, b0, a1});
            if (endOffAxis) mesh->indices.insert(mesh->indices.end(), {a1, b0, b1});
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

// --- built-in shapes ---

namespace {

std::shared_ptr<const Mesh> MakeCube() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "cube";
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // u × v = n, so (0,0) (1,0) (1,1) (0,1) turns about n.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // `u` must not be parallel to `n`, or this product would be zero and the face would
        // collapse; that is why the top and bottom faces take the X axis instead of Y.
        const glm::vec3 v = glm::cross(n, u);
        // Each face starts at its own four vertices (0, 4, 8 and so on), since corners shared
        // between faces would need several normals.
        const auto base = uint32_t(mesh->positions.size());
        const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const glm::vec2& c : corners) {
            mesh->positions.push_back(0.5f * n + (c.x - 0.5f) * u + (c.y - 0.5f) * v);
            mesh->normals.push_back(n);
            mesh->uvs.push_back(c);
        }
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->RecalculateBounds();
    return mesh;
}

// A grid of cells×cells quads of `size` centred on the origin, texture u along `a` and v along
// `b`, facing `normal`.
std::shared_ptr<const Mesh> MakeGrid(std::string name, glm::vec3 a, glm::vec3 b, glm::vec3 normal, float size,
                                     int cells) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    // Vertices per row, one more than cells: the 10-cell plane has 11 × 11 = 121 vertices and 200
    // triangles.
    const auto columns = uint32_t(cells + 1);
    for (int y = 0; y <= cells; ++y) {
        for (int x = 0; x <= cells; ++x) {
            const glm::vec2 t(float(x) / float(cells), float(y) / float(cells));
            mesh->positions.push_back(((t.x - 0.5f) * a + (t.y - 0.5f) * b) * size);
            mesh->normals.push_back(normal);
            mesh->uvs.push_back(t);
        }
    }
    // The winding has to agree with `normal`. For the plane, X × Z is −Y while the normal is +Y,
    // so the triangles are listed in the reversed order; the quad, facing −Z, takes that branch
    // too.
    const bool along = glm::dot(glm::cross(a, b), normal) > 0.0f;
    for (uint32_t y = 0; y < uint32_t(cells); ++y) {
        for (uint32_t x = 0; x < uint32_t(cells); ++x) {
            const uint32_t i = y * columns + x, right = i + 1, up = i + columns, diagonal = i + columns + 1;
            if (along)
                mesh->indices.insert(mesh->indices.end(), {i, right, diagonal, i, diagonal, up});
            else
                mesh->indices.insert(mesh->indices.end(), {i, diagonal, right, i, up, diagonal});
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

// Points on a circle, both ends included, so `steps` of 4 gives 5 points. Angles run from the
// outward radius axis towards +Y. At ±90 degrees the rounded cosine can come out slightly
// negative, which BuildLathe would refuse, so tiny values become exactly 0 and the pole also
// counts as lying on the axis.
std::vector<glm::vec2> Arc(glm::vec2 center, float radius, float fromDegrees, float toDegrees, int steps) {
    std::vector<glm::vec2> points;
    for (int i = 0; i <= steps; ++i) {
        const float a = glm::radians(fromDegrees + (toDegrees - fromDegrees) * float(i) / float(steps));
        points.emplace_back(std::abs(radius * std::cos(a)) < 1e-7f ? 0.0f : center.x + radius * std::cos(a),
                            center.y + radius * std::sin(a));
    }
    return points;
}

std::shared_ptr<const Mesh> MakeSphere() {
    const std::vector<glm::vec2> profile = Arc({0, 0}, 0.5f, -90.0f, 90.0f, 12);
    std::shared_ptr<Mesh> mesh = MeshLibrary::BuildLathe("sphere", profile, 20);
    // Exact normals, also at the poles.
    for (size_t i = 0; i < mesh->positions.size(); ++i) mesh->normals[i] = glm::normalize(mesh->positions[i]);
    return mesh;
}

// Few faces, for things a few pixels across on screen (corn kernels): about a sixth of the
// sphere's vertices.
std::shared_ptr<const Mesh> MakeLowSphere() {
    const std::vector<glm::vec2> profile = Arc({0, 0}, 0.5f, -90.0f, 90.0f, 4);
    std::shared_ptr<Mesh> mesh = MeshLibrary::BuildLathe("sphere_low", profile, 8);
    // The profile turns by 45 degrees at each inner point, right at the default crease angle, so
    // rounding could decide between smooth and hard there. Taking the normals from the positions
    // makes the shading round either way.
    for (size_t i = 0; i < mesh->positions.size(); ++i) mesh->normals[i] = glm::normalize(mesh->positions[i]);
    return mesh;
}

std::shared_ptr<const Mesh> MakeCapsule() {
    std::vector<glm::vec2> profile = Arc({0, -0.5f}, 0.5f, -90.0f, 0.0f, 4);
    const std::vector<glm::vec2> top = Arc({0, 0.5f}, 0.5f, 0.0f, 90.0f, 4);
    // The lower arc ends at (0.5, -0.5) and the upper one starts at (0.5, 0.5); the step between
    // them becomes the straight wall. The turns are 22.5 degrees at most, so the normals are
    // smoothed throughout.
    profile.insert(profile.end(), top.begin(), top.end());
    return MeshLibrary::BuildLathe("capsule", profile, 16);
}

std::shared_ptr<const Mesh> MakeCylinder() {
    // Out along the base, up the wall and back in along the top, which keeps the outside on the
    // right. The right-angled corners give hard rims.
    const glm::vec2 profile[] = {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}};
    return MeshLibrary::BuildLathe("cylinder", profile, 24);
}

std::shared_ptr<const Mesh> MakeCone() {
    // The tip is a ring of 25 vertices at one point, each with the slant normal of its own column.
    const glm::vec2 profile[] = {{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}};
    return MeshLibrary::BuildLathe("cone", profile, 24);
}

struct BuiltIns {
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes;
    BuiltIns() {
        meshes["cube"] = MakeCube();
        meshes["sphere"] = MakeSphere();
        meshes["sphere_low"] = MakeLowSphere();
        meshes["cylinder"] = MakeCylinder();
        meshes["capsule"] = MakeCapsule();
        meshes["cone"] = MakeCone();
        meshes["plane"] = MakeGrid("plane", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 10.0f, 10);
        meshes["quad"] = MakeGrid("quad", {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 1.0f, 1);
    }
};

}  // namespace

std::shared_ptr<const Mesh> MeshLibrary::BuiltIn(std::string_view name) {
    static const BuiltIns builtIns;  // built once, on first use
    auto it = builtIns.meshes.find(name);
    return it == builtIns.meshes.end() ? nullptr : it->second;
}

// --- library ---

MeshLibrary& MeshLibrary::Shared() {
    static MeshLibrary library;
    return library;
}

std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view name) const {
    // Built-ins win, and as Contains goes through here, their names count as taken too.
    if (auto mesh = BuiltIn(name)) return mesh;
    auto it = m_meshes.find(name);
    return it == m_meshes.end() ? nullptr : it->second;
}

bool MeshLibrary::Add(std::string name, std::shared_ptr<const Mesh> mesh) {
    if (!mesh) {
        Log::Error("MeshLibrary: mesh '{0}' couldn't be added: no mesh given", name);
        return false;
    }
    if (Contains(name)) {
        Log::Error("MeshLibrary: mesh '{0}' couldn't be added: the name is taken", name);
        return false;
    }
    m_meshes.emplace(std::move(name), std::move(mesh));
    return true;
}

std::shared_ptr<const Mesh> MeshLibrary::AddLathe(std::string name, std::span<const glm::vec2> profile, int segments,
                                                  float creaseAngle) {
    // Checked before building, so a taken name costs no geometry work.
    if (Contains(name)) {
        Log::Error("MeshLibrary: mesh '{0}' couldn't be added: the name is taken", name);
        return nullptr;
    }
    // `name` is passed as a copy because it is still needed as the map key. BuildLathe has already
    // logged the reason when it returns null.
    std::shared_ptr<const Mesh> mesh = BuildLathe(name, profile, segments, creaseAngle);
    if (!mesh) return nullptr;
    m_meshes.emplace(std::move(name), mesh);
    return mesh;
}

// Searches only the added meshes, so a built-in name such as "cube" returns false.
bool MeshLibrary::Remove(std::string_view name) {
    auto it = m_meshes.find(name);
    if (it == m_meshes.end()) return false;
    m_meshes.erase(it);
    return true;
}

}  // namespace engine
