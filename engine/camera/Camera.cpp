/*
 * Keeps enabled cameras in their world's list and turns a camera's transform and lens fields into
 * view and projection matrices. main() picks from that list, and ProjectionMatrix takes its angle
 * from VerticalFieldOfView, so the widening reaches the drawn image.
 */
#include "engine/camera/Camera.h"

#include "engine/camera/internal/CameraLists.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

Camera::~Camera() {
    // The list holds raw pointers, so a camera destroyed while still listed must take itself out.
    if (m_run->listedIn) std::erase(m_run->listedIn->cameras, this);
}

void Camera::OnEnable() {
    if (m_run->listedIn) return;
    m_run->listedIn = CameraLists::Current();
    if (m_run->listedIn) m_run->listedIn->cameras.push_back(this);
}

void Camera::OnDisable() {
    if (!m_run->listedIn) return;
    std::erase(m_run->listedIn->cameras, this);
    m_run->listedIn = nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    static const std::vector<Camera*> kNone;
    const CameraLists* lists = CameraLists::Find();
    return lists ? lists->cameras : kNone;
}

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->gameObject().CompareTag(kMainCameraTag) && c->IsActiveAndEnabled() && !c->IsDestroyRequested()) return c;
    return nullptr;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    glm::mat4 world = glm::mat4_cast(t.rotation());
    world[3] = glm::vec4(t.position(), 1.0f);
    return glm::inverse(world);
}

float Camera::VerticalFieldOfView(float aspect) const {
    const float a = aspect > 0.0f ? aspect : 1.0f;
    float fov = fieldOfView;
    if (minHorizontalFieldOfView > 0.0f) {
        const float h = std::clamp(minHorizontalFieldOfView, 1e-3f, 179.0f);
        // Half-angle tangents scale with the aspect: 90 degrees across at aspect 0.5 gives 2 *
        // atan(1 / 0.5), about 127 degrees vertical, which wins over a fieldOfView of 60.
        const float fit = glm::degrees(2.0f * std::atan(std::tan(glm::radians(h) * 0.5f) / a));
        fov = std::max(fov, fit);
    }
    return std::clamp(fov, 1e-3f, 179.0f);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float a = aspect > 0.0f ? aspect : 1.0f;
    const float fov = VerticalFieldOfView(a);
    const float n = std::max(nearClipPlane, 1e-4f);
    // Far stays beyond near, because equal planes would make the projection divide by zero.
    const float f = std::max(farClipPlane, n * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fov), a, n, f);
}

}  // namespace engine
