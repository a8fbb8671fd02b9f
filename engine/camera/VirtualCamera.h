#pragma once
// VirtualCamera: a camera pose that a CameraBrain can take over: it follows a target with an
// offset and turns to look at another, with its own field of view and a priority. The live
// virtual camera is the enabled one on an active object with the highest priority; on a tie,
// the one switched on most recently. Without targets the pose is the object's own transform.
//
// Sideways follow (for a rig that rides its own track): with `followX` set, the object's local x
// eases towards `followXWeight` times the target's world x, closing the gap with the time
// constant `followXLag` (seconds; 0 keeps up at once) and never trailing it by more than
// `followXMaxLag` units. It is applied before `follow` and `lookAt`.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeState.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class CameraLists;
class Transform;

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
};

class VirtualCamera final : public Behaviour {
public:
    VirtualCamera() : Behaviour(FrameHooks::None) {}
    ~VirtualCamera() override;

    Ref<Transform> follow;
    glm::vec3 followOffset{0.0f};
    // With true the offset turns with the follow target (its local axes); else world axes.
    bool followOffsetInTargetSpace = false;
    Ref<Transform> followX;
    float followXWeight = 1.0f;
    float followXLag = 0.0f;
    float followXMaxLag = 1.0f;
    Ref<Transform> lookAt;
    glm::vec3 lookAtOffset{0.0f};  // world axes, added to the look-at target's position
    float fieldOfView = 60.0f;
    int priority = 10;

    // Moves the object to its follow point, turns it to its look-at point, and returns the pose.
    CameraPose UpdatePose();

    // The highest priority among enabled virtual cameras, most recent on a tie; null if none.
    static VirtualCamera* FindLive();
    // Grows each time a virtual camera is switched on.
    uint64_t activationOrder() const { return m_run->activation; }

    std::unique_ptr<Component> Clone() const override { return CloneAs<VirtualCamera>(); }
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Runtime {
        uint64_t activation = 0;
        CameraLists* listedIn = nullptr;  // the lists of the world that holds it while enabled
        bool followingX = false;          // the sideways follow has a position
    };
    void UpdateFollowX();
    RuntimeState<Runtime> m_run;
};

}  // namespace engine
