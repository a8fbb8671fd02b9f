#pragma once
// CollisionEventTrigger: forwards its object's six trigger and contact notifications to
// public callbacks, so code elsewhere can react to the physics of an object it does not own.
// A callback nobody set is skipped.

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "framework/Callback.h"

namespace TavikLib {

class CollisionEventTrigger final : public engine::Behaviour {
public:
    CollisionEventTrigger() : engine::Behaviour(FrameHooks::None) {}
    // Copies (Instantiate) start without handlers (see Callback).

    Callback<engine::Collider&> OnTriggerEnterListener;
    Callback<engine::Collider&> OnTriggerStayListener;
    Callback<engine::Collider&> OnTriggerExitListener;
    Callback<const engine::Collision&> OnCollisionEnterListener;
    Callback<const engine::Collision&> OnCollisionStayListener;
    Callback<const engine::Collision&> OnCollisionExitListener;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<CollisionEventTrigger>(); }
};

}  // namespace TavikLib
