#pragma once
// CameraBrain: sits on the real Camera and gives it, each LateUpdate (step 9), the pose and
// field of view of the live virtual camera (VirtualCamera::FindLive). When the live camera
// changes and `blendTime` is above zero, the pose moves from the last one shown to the new
// camera's over that many seconds of game time (smoothstep); 0 cuts at once. With no live
// virtual camera the real camera stays where it is.

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;

class CameraBrain final : public Behaviour {
public:
    CameraBrain() = default;
    CameraBrain(const CameraBrain& other) : Behaviour(other), blendTime(other.blendTime) {}

    float blendTime = 0.0f;

    VirtualCamera* liveCamera() const { return m_live.Get(); }
    bool IsBlending() const { return m_blendDuration > 0.0 && m_blendElapsed < m_blendDuration; }
    // The pose given to the camera in the last LateUpdate (without the shake).
    const CameraPose& pose() const { return m_pose; }
    // Added to the position given to the camera from the next LateUpdate on, until changed: a
    // shake that moves only what is seen (the pose, blends and the live camera are untouched).
    void SetShakeOffset(const glm::vec3& offset) { m_shakeOffset = offset; }
    const glm::vec3& shakeOffset() const { return m_shakeOffset; }

    void LateUpdate() override;

    std::unique_ptr<Component> Clone() const override { return CloneAs<CameraBrain>(); }

private:
    Ref<VirtualCamera> m_live;
    CameraPose m_pose;
    CameraPose m_blendFrom;
    bool m_hasPose = false;
    glm::vec3 m_shakeOffset{0.0f};
    double m_blendElapsed = 0.0;
    double m_blendDuration = 0.0;
};

}  // namespace engine
