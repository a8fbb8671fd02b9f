/*
 * Uses the camera's view direction, not its position, and replaces the local rotation on each
 * update.
 */
#include "framework/Billboard.h"

#include "engine/core/Transform.h"

#include <glm/gtx/quaternion.hpp>

namespace TavikLib {

void Billboard::Update() {
    engine::Camera* camera = m_camera ? m_camera.Get() : engine::Camera::main();
    if (!camera) return;
    const glm::vec3 v = camera->transform().forward();
    const glm::vec3 d(m_isBillboardEnableX ? -v.x : 0.0f, m_isBillboardEnableY ? -v.y : 0.0f,
                      m_isBillboardEnableZ ? -v.z : 0.0f);
    const float length = glm::length(d);
    if (length < 1e-6f) return;  // no direction left to face
    // glm::rotation needs unit vectors: with Y off, a view of (0, -0.6, 0.8) gives (0, 0, -0.8),
    // normalised to (0, 0, -1).
    transform().SetLocalRotation(glm::rotation(glm::vec3(0, 0, -1), d / length));
}

}  // namespace TavikLib
