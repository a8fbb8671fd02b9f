#pragma once
// Billboard: turns its object each frame so that its -Z side faces the camera (the one set, else
// the main camera). Each enable flag keeps that component of the camera's direction; clearing
// Y keeps the object upright, turning only about the vertical.

#include "engine/camera/Camera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
}

namespace TavikLib {

class Billboard : public engine::Behaviour {
public:
    Billboard() = default;
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<Billboard>(); }

    void SetCamera(engine::Camera* camera) { m_camera = camera; }
    void SetEnableX(bool enable) { m_isBillboardEnableX = enable; }
    void SetEnableY(bool enable) { m_isBillboardEnableY = enable; }
    void SetEnableZ(bool enable) { m_isBillboardEnableZ = enable; }

    void Update() override;

private:
    friend void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

    engine::Ref<engine::Camera> m_camera;  // "_Camera"
    bool m_isBillboardEnableX = true;      // "_IsBillboardEnableX"
    bool m_isBillboardEnableY = true;      // "_IsBillboardEnableY"
    bool m_isBillboardEnableZ = true;      // "_IsBillboardEnableZ"
};

}  // namespace TavikLib
