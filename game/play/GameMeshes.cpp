#include "game/play/GameMeshes.h"

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <array>

namespace Game {

namespace {

// Profiles of (radius, height), walked with the outside on the right: out along the base seen
// from below, up the outer wall, over the rim and down the inside to the axis.
constexpr std::array kPan = {glm::vec2(0.0f, 0.0f),  glm::vec2(0.55f, 0.0f), glm::vec2(0.64f, 0.2f),
                             glm::vec2(0.59f, 0.2f), glm::vec2(0.5f, 0.06f), glm::vec2(0.0f, 0.06f)};
constexpr std::array kCup = {glm::vec2(0.0f, 0.0f),  glm::vec2(0.3f, 0.0f),   glm::vec2(0.42f, 0.9f),
                             glm::vec2(0.38f, 0.9f), glm::vec2(0.27f, 0.06f), glm::vec2(0.0f, 0.06f)};
constexpr std::array kLid = {glm::vec2(0.0f, 0.0f), glm::vec2(0.45f, 0.0f),  glm::vec2(0.44f, 0.06f),
                             glm::vec2(0.3f, 0.2f), glm::vec2(0.12f, 0.27f), glm::vec2(0.0f, 0.28f)};

// A thin open band (a cup's printed stripe): up the outside, down the inside, unit size.
constexpr std::array kRing = {glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(0.47f, 0.5f),
                              glm::vec2(0.47f, -0.5f), glm::vec2(0.5f, -0.5f)};

}  // namespace

void AddGameMeshes() {
    engine::MeshLibrary& library = engine::MeshLibrary::Shared();
    if (!library.Contains("pan")) library.AddLathe("pan", kPan, 32);
    if (!library.Contains("cup")) library.AddLathe("cup", kCup, 28);
    if (!library.Contains("lid")) library.AddLathe("lid", kLid, 28);
    if (!library.Contains("ring")) library.AddLathe("ring", kRing, 28);
}

}  // namespace Game
