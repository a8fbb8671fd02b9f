#pragma once
// CameraObject: one camera rig, a virtual camera carried by a dolly cart along its own path.
// It only holds the three references; how the camera follows its cart is set in scene data.

#include "engine/anim/DollyCart.h"
#include "engine/anim/SmoothPath.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
}

namespace Game {

class CameraObject : public engine::Behaviour {
public:
    CameraObject() : Behaviour(FrameHooks::None) {}
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<CameraObject>(); }

    engine::SmoothPath* _Path() const { return m_path.Get(); }
    engine::DollyCart* _Cart() const { return m_cart.Get(); }
    engine::VirtualCamera* _Camera() const { return m_camera.Get(); }
    void SetPath(engine::SmoothPath* path) { m_path = path; }
    void SetCart(engine::DollyCart* cart) { m_cart = cart; }
    void SetCamera(engine::VirtualCamera* camera) { m_camera = camera; }

private:
    friend void RegisterPlayComponents(engine::ComponentRegistry& registry);

    engine::Ref<engine::SmoothPath> m_path;       // "_path"
    engine::Ref<engine::DollyCart> m_cart;        // "_cart"
    engine::Ref<engine::VirtualCamera> m_camera;  // "_camera"
};

}  // namespace Game
