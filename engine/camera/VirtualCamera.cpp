#include "engine/camera/VirtualCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace engine {

VirtualCamera::VirtualCamera(const VirtualCamera& other)
    : Behaviour(other),
      follow(other.follow),
      followOffset(other.followOffset),
      followOffsetInTargetSpace(other.followOffsetInTargetSpace),
      lookAt(other.lookAt),
      lookAtOffset(other.lookAtOffset),
      fieldOfView(other.fieldOfView),
      priority(other.priority) {}

VirtualCamera::~VirtualCamera() {
    if (m_listed) std::erase(s_enabled, this);
}

void VirtualCamera::OnEnable() {
    m_activation = ++s_activations;
    if (m_listed) return;
    m_listed = true;
    s_enabled.push_back(this);
}

void VirtualCamera::OnDisable() {
    if (!m_listed) return;
    m_listed = false;
    std::erase(s_enabled, this);
}

void VirtualCamera::RemapReferences(const CloneMap& map) {
    if (auto it = map.find(follow.Get()); it != map.end()) follow = static_cast<Transform*>(it->second);
    if (auto it = map.find(lookAt.Get()); it != map.end()) lookAt = static_cast<Transform*>(it->second);
}

VirtualCamera* VirtualCamera::FindLive() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : s_enabled) {
        if (!v->IsActiveAndEnabled() || v->IsDestroyRequested()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->m_activation > best->m_activation))
            best = v;
    }
    return best;
}

CameraPose VirtualCamera::UpdatePose() {
    Transform& self = transform();
    if (const Transform* target = follow.Get()) {
        const glm::vec3 offset = followOffsetInTargetSpace ? target->rotation() * followOffset : followOffset;
        self.SetPosition(target->position() + offset);
    }
    if (const Transform* target = lookAt.Get()) {
        const glm::vec3 dir = target->position() + lookAtOffset - self.position();
        if (glm::length(dir) > 1e-6f) {
            const glm::vec3 f = glm::normalize(dir);
            const glm::vec3 up = std::abs(f.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            self.SetRotation(glm::quatLookAtLH(f, up));
        }
    }
    return {self.position(), self.rotation(), fieldOfView};
}

}  // namespace engine
