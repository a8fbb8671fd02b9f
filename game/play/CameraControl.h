#pragma once
// CameraControl: the stage's camera rigs, exactly one switched on at a time. Index 1 is the
// result camera at the goal. Switching turns the old rig off, the new one on, and puts the new
// rig's cart back to the start of its track; a rig's cart keeps the speed it was last given.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/play/CameraObject.h"

#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace Game {

class CameraControl : public engine::Behaviour {
public:
    CameraControl() : Behaviour(FrameHooks::None) {}
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<CameraControl>(); }

    // Refused with an error line for an index out of range; an info line for the active rig
    // without `forceChange`.
    void SwitchCamera(int targetIndex, bool forceChange);
    void SetResultCamera() { SwitchCamera(1, false); }
    // The forward speed of the active rig's cart.
    void SetCameraSpeed(float speed);
    // The active rig; null when the index has no live rig.
    CameraObject* activeCamera() const;
    int CameraIndex() const { return cameraIndex; }
    const std::vector<engine::Ref<CameraObject>>& CameraObjectList() const { return m_cameraObjectList; }
    void SetCameraObjectList(std::vector<engine::Ref<CameraObject>> list) { m_cameraObjectList = std::move(list); }
    void SetCameraIndex(int index) { cameraIndex = index; }

protected:
    void Awake() override;

private:
    friend void RegisterPlayComponents(engine::ComponentRegistry& registry);

    CameraObject* Rig(int index) const;

    int cameraIndex = 0;                                        // "cameraIndex"
    std::vector<engine::Ref<CameraObject>> m_cameraObjectList;  // "_CameraObjectList"
};

}  // namespace Game
