#include "game/play/GameMeshes.h"

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace Game {

namespace {

// Profiles of (radius, height), walked with the outside on the right: up the outer wall, over
// the rim and down the inside to the axis. The run camera looks down on everything from behind,
// so undersides that only a camera below would see are left out (the pan, cups and lids are
// open from below), and the round ones have as few segments as keep their outline round at the
// size they are seen.
constexpr std::array kPan = {glm::vec2(0.55f, 0.0f), glm::vec2(0.64f, 0.2f), glm::vec2(0.59f, 0.2f),
                             glm::vec2(0.5f, 0.06f), glm::vec2(0.0f, 0.06f)};
constexpr std::array kCup = {glm::vec2(0.3f, 0.0f), glm::vec2(0.42f, 0.9f), glm::vec2(0.38f, 0.9f),
                             glm::vec2(0.27f, 0.06f), glm::vec2(0.0f, 0.06f)};
// A snap-on lid: a lip that overhangs a cup's rim (0.42), a step and a low flat dome.
constexpr std::array kLid = {glm::vec2(0.47f, 0.0f),  glm::vec2(0.47f, 0.07f), glm::vec2(0.43f, 0.08f),
                             glm::vec2(0.41f, 0.11f), glm::vec2(0.2f, 0.135f), glm::vec2(0.0f, 0.14f)};
constexpr int kRoundSegments = 20;

// A thin band (a cup's printed stripe), unit size: only its outside, as it lies on a cup's wall.
constexpr std::array kRing = {glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f)};

// A flat disc of unit diameter facing up (a blob shadow), drawn from the edge to the axis.
constexpr std::array kDisc = {glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 0.0f)};
constexpr int kDiscSegments = 16;

// The pan's rolled lip: a tube of radius 0.035 round the top of the pan's wall (0.59 to 0.64 at 0.2).
constexpr glm::vec2 kRimCentre(0.615f, 0.2f);
constexpr float kRimTube = 0.035f;
constexpr int kRimSteps = 6;

// A popped kernel: overlapping lobes (centre, radius) in a unit box, so one mesh reads as a
// puffy cluster rather than an egg.
struct Lobe {
    glm::vec3 centre;
    float radius;
};
constexpr std::array kPuffLobes = {Lobe{{0.0f, 0.0f, 0.0f}, 0.3f}, Lobe{{0.2f, 0.08f, 0.04f}, 0.24f},
                                   Lobe{{-0.16f, 0.08f, 0.17f}, 0.23f}, Lobe{{0.03f, 0.18f, -0.17f}, 0.22f},
                                   Lobe{{-0.04f, -0.15f, -0.1f}, 0.22f}};

std::vector<glm::vec2> Circle(glm::vec2 centre, float radius, float fromDegrees, int steps) {
    std::vector<glm::vec2> points;
    for (int i = 0; i <= steps; ++i) {
        const float a = glm::radians(fromDegrees + 360.0f * float(i) / float(steps));
        points.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
    return points;
}

std::shared_ptr<engine::Mesh> BuildPuff() {
    const std::vector<glm::vec2> arc = [] {
        std::vector<glm::vec2> points;
        constexpr int kSteps = 4;
        for (int i = 0; i <= kSteps; ++i) {
            const float a = glm::radians(-90.0f + 180.0f * float(i) / float(kSteps));
            points.emplace_back(i == 0 || i == kSteps ? 0.0f : std::cos(a), std::sin(a));
        }
        return points;
    }();
    const std::shared_ptr<engine::Mesh> unit = engine::MeshLibrary::BuildLathe("puff_lobe", arc, 8);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "puff";
    for (const Lobe& lobe : kPuffLobes) {
        const auto base = uint32_t(mesh->positions.size());
        for (size_t i = 0; i < unit->positions.size(); ++i) {
            mesh->positions.push_back(lobe.centre + unit->positions[i] * lobe.radius);
            mesh->normals.push_back(glm::normalize(unit->positions[i]));
            mesh->uvs.push_back(unit->uvs[i]);
        }
        for (uint32_t index : unit->indices) mesh->indices.push_back(base + index);
    }
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

void AddGameMeshes() {
    engine::MeshLibrary& library = engine::MeshLibrary::Shared();
    if (!library.Contains("pan")) library.AddLathe("pan", kPan, 24);
    if (!library.Contains("pan_rim")) {
        const std::vector<glm::vec2> tube = Circle(kRimCentre, kRimTube, -90.0f, kRimSteps);
        library.AddLathe("pan_rim", tube, 24, 70.0f);
    }
    if (!library.Contains("cup")) library.AddLathe("cup", kCup, kRoundSegments);
    if (!library.Contains("lid")) library.AddLathe("lid", kLid, kRoundSegments);
    if (!library.Contains("ring")) library.AddLathe("ring", kRing, kRoundSegments);
    if (!library.Contains("disc")) library.AddLathe("disc", kDisc, kDiscSegments);
    if (!library.Contains("puff")) library.Add("puff", BuildPuff());
}

}  // namespace Game
