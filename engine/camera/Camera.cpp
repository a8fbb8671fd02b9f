#include "engine/camera/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

Camera::Camera(const Camera& other)
    : Behaviour(other),
      fieldOfView(other.fieldOfView),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      backgroundColor(other.backgroundColor) {}

Camera::~Camera() {
    if (m_listed) std::erase(s_enabled, this);
}

void Camera::OnEnable() {
    if (m_listed) return;
    m_listed = true;
    s_enabled.push_back(this);
}

void Camera::OnDisable() {
    if (!m_listed) return;
    m_listed = false;
    std::erase(s_enabled, this);
}

Camera* Camera::main() {
    for (Camera* c : s_enabled)
        if (c->gameObject().CompareTag(kMainCameraTag) && c->IsActiveAndEnabled() && !c->IsDestroyRequested()) return c;
    return nullptr;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    glm::mat4 world = glm::mat4_cast(t.rotation());
    world[3] = glm::vec4(t.position(), 1.0f);
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float a = aspect > 0.0f ? aspect : 1.0f;
    const float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fov), a, n, f);
}

}  // namespace engine
