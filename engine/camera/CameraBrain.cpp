/*
 * Finds the live virtual camera in each LateUpdate, starts a blend or a cut when it changed, and
 * writes the result to the transform and the Camera. m_pose carries the last pose over to the next
 * frame.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace engine {

void CameraBrain::LateUpdate() {
    VirtualCamera* live = VirtualCamera::FindLive();
    if (!live) return;
    if (live != m_live.Get()) {
        m_live = live;
        if (m_hasPose && blendTime > 0.0f) {
            // Starting from the pose last shown, even halfway through another blend, avoids a
            // jump.
            m_blendFrom = m_pose;
            m_blendElapsed = 0.0;
            m_blendDuration = blendTime;
        } else {
            m_blendDuration = 0.0;
        }
    }
    const CameraPose target = live->UpdatePose();
    if (IsBlending()) {
        m_blendElapsed += Time::ToSeconds(Time::deltaTicks());
        const float u = float(std::min(1.0, m_blendElapsed / m_blendDuration));
        // At u = 0.25 this gives 0.0625 * 2.5, about 0.16.
        const float s = u * u * (3.0f - 2.0f * u);
        m_pose.position = glm::mix(m_blendFrom.position, target.position, s);
        m_pose.rotation = glm::slerp(m_blendFrom.rotation, target.rotation, s);
        m_pose.fieldOfView = m_blendFrom.fieldOfView + (target.fieldOfView - m_blendFrom.fieldOfView) * s;
    } else {
        m_pose = target;
    }
    m_hasPose = true;
    // The shake stays out of m_pose, so a later blend does not start from a shaken position.
    transform().SetPosition(m_pose.position + m_shakeOffset);
    transform().SetRotation(m_pose.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = m_pose.fieldOfView;
}

}  // namespace engine
