/*
 * Lists enabled virtual cameras in their world, picks the live one and works out its pose on
 * request. UpdatePose moves the object itself: sideways first, then to the follow point, then
 * turning to the look-at point, so the turn is aimed from the final position.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/internal/CameraLists.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

VirtualCamera::~VirtualCamera() {
    if (m_run->listedIn) std::erase(m_run->listedIn->virtualCameras, this);
}

void VirtualCamera::OnEnable() {
    CameraLists* lists = m_run->listedIn ? m_run->listedIn : CameraLists::Current();
    if (!lists) return;
    // A new number is taken even when the camera is already listed, so the latest switch-on wins
    // ties in FindLive.
    m_run->activation = ++lists->activations;
    if (m_run->listedIn) return;
    m_run->listedIn = lists;
    lists->virtualCameras.push_back(this);
}

void VirtualCamera::OnDisable() {
    if (!m_run->listedIn) return;
    std::erase(m_run->listedIn->virtualCameras, this);
    m_run->listedIn = nullptr;
}

// Points the targets at their copies after a clone; a target that is not in the map is kept. The
// casts rely on the map pairing a Transform with a Transform.
void VirtualCamera::RemapReferences(const CloneMap& map) {
    if (auto it = map.find(follow.Get()); it != map.end()) follow = static_cast<Transform*>(it->second);
    if (auto it = map.find(lookAt.Get()); it != map.end()) lookAt = static_cast<Transform*>(it->second);
    if (auto it = map.find(followX.Get()); it != map.end()) followX = static_cast<Transform*>(it->second);
}

VirtualCamera* VirtualCamera::FindLive() {
    VirtualCamera* best = nullptr;
    const CameraLists* lists = CameraLists::Find();
    if (!lists) return nullptr;
    for (VirtualCamera* v : lists->virtualCameras) {
        if (!v->IsActiveAndEnabled() || v->IsDestroyRequested()) continue;
        // With equal priorities, activation 5 beats activation 3 whatever the list order.
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->m_run->activation > best->m_run->activation))
            best = v;
    }
    return best;
}

void VirtualCamera::UpdateFollowX() {
    const Transform* target = followX.Get();
    if (!target) return;
    Transform& self = transform();
    glm::vec3 local = self.localPosition();
    const float goal = target->position().x * followXWeight;
    // The first update lands on the goal instead of easing in from wherever the object stood.
    if (!m_run->followingX || followXLag <= 0.0f) {
        local.x = goal;
    } else {
        const float dt = float(Time::ToSeconds(Time::deltaTicks()));
        // The exponential keeps the easing independent of frame rate: with a lag of 0.5 and dt 0.1
        // it closes 1 - exp(-0.2), about 18% of the gap, and two steps of 0.05 towards a still
        // goal close the same share.
        local.x += (goal - local.x) * (1.0f - std::exp(-dt / followXLag));
    }
    const float maxLag = std::max(followXMaxLag, 0.0f);
    // With goal 5 and maxLag 1, an x of 2 is pulled up to 4.
    local.x = std::clamp(local.x, goal - maxLag, goal + maxLag);
    m_run->followingX = true;
    self.SetLocalPosition(local);
}

CameraPose VirtualCamera::UpdatePose() {
    UpdateFollowX();
    Transform& self = transform();
    if (const Transform* target = follow.Get()) {
        const glm::vec3 offset = followOffsetInTargetSpace ? target->rotation() * followOffset : followOffset;
        self.SetPosition(target->position() + offset);
    }
    if (const Transform* target = lookAt.Get()) {
        const glm::vec3 dir = target->position() + lookAtOffset - self.position();
        // Coinciding points give no direction to normalize, so the rotation is kept.
        if (glm::length(dir) > 1e-6f) {
            const glm::vec3 f = glm::normalize(dir);
            // Looking almost straight up or down, f is nearly parallel to the Y axis and leaves no
            // usable side axis, so Z serves as up.
            const glm::vec3 up = std::abs(f.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            self.SetRotation(glm::quatLookAtLH(f, up));
        }
    }
    return {self.position(), self.rotation(), fieldOfView};
}

}  // namespace engine
