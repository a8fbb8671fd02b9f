#pragma once
// Cap: a cup on the track, or the pan. It stands free until the runner or a cup already in
// the chain touches it; then it joins the runner's chain with a short scale pop, smokes while
// it is over a heat area with corn in it, and at the goal stops, shrinks its own model (its
// first child) away and asks for the result camera.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/play/CameraControl.h"
#include "game/play/Player.h"
#include "game/play/Popcorn.h"

#include <glm/glm.hpp>

namespace engine {
class ComponentRegistry;
}

namespace Game {

class Cap : public engine::Behaviour {
public:
    static constexpr const char* kFlypanName = "Flypan_001";

    Cap() = default;
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<Cap>(); }

    bool isGoal() const { return m_run->isGoal; }
    void SetIsGoal(bool goal) { m_run->isGoal = goal; }
    bool isGrabbed() const { return m_run->isGrabbed; }
    void SetIsGrabbed(bool grabbed) { m_run->isGrabbed = grabbed; }
    engine::GameObject* SmokeEffect() const { return m_run->smokeEffect.Get(); }
    Popcorn* GetPopcorn() const { return m_popcorn.Get(); }
    Player* GetPlayer() const { return m_playerScript.Get(); }

    // Joins the player's chain (nothing when grabbed already).
    void AddCap();
    // Leaves the chain and switches the cup off (nothing when not grabbed).
    void RemoveCap();
    void SetCameraControlScript(CameraControl* cameraControl);
    void SetPlayerScript(Player* player);

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    // The cup's set-up, before its first frame: a pan made by the player is marked grabbed
    // right after this, so it must not run later than creation.
    void Awake() override;

private:
    friend void RegisterPlayComponents(engine::ComponentRegistry& registry);

    engine::Routine UpdateObjectScale(engine::Ref<engine::GameObject> object, glm::vec3 startScale);

    struct Runtime {
        bool isGoal = false;
        bool isGrabbed = false;
        engine::Ref<engine::GameObject> smokeEffect;
    };
    engine::RuntimeState<Runtime> m_run;
    engine::Ref<Player> m_playerScript;                // "_PlayerScript"
    engine::Ref<Popcorn> m_popcorn;                    // "_Popcorn"
    glm::vec3 s_scaleSize{1.4f};                       // "s_scaleSize"
    glm::vec3 s_scaleSpeed{0.04f};                     // "s_scaleSpeed"
    engine::Ref<CameraControl> m_cameraControlScript;  // "_CameraControlScript"
};

// A cup for the editor's test scenes: the same set-up, nothing per frame (it never shrinks).
class CapDebug : public Cap {
public:
    CapDebug() = default;
    CapDebug(const CapDebug& other) = default;
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<CapDebug>(); }
    void Update() override {}
};

}  // namespace Game
