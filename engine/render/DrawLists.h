#pragma once
// The flat lists a frame hands to the render backend (see RenderScene and RenderBackend): plain
// data, valid until the call that receives them returns.

#include "engine/render/internal/Bounds.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class Material;
class MeshRenderer;
class ParticleSystem;
struct Mesh;

struct MeshDraw {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // null: the backend's default look
    glm::mat4 localToWorld{1.0f};
    Bounds worldBounds;
};

struct ParticleDraw {
    glm::vec3 position{0.0f};  // world space
    float size = 1.0f;
    glm::vec4 color{1.0f};
    float age = 0.0f;       // seconds
    float lifetime = 0.0f;  // seconds
};

struct ParticleBatch {
    const ParticleSystem* system = nullptr;
    uint32_t first = 0;  // into the frame's particle list
    uint32_t count = 0;
};

// The main camera for one frame. Without one the matrices are identity and nothing is visible.
struct RenderView {
    bool hasCamera = false;
    glm::mat4 view{1.0f};        // world to view
    glm::mat4 projection{1.0f};  // view to clip, depth -1..1
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace engine
