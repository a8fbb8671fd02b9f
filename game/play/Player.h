#pragma once
// Player: the runner. It waits for the first touch (which also starts the run camera; a press
// that belongs to the UI does not count, see InputUtility::IsPointerHeld), then
// moves forward at 8 units per second while the finger's sideways drag steers it inside the
// lane [-xLimit, +xLimit]. It owns the chain: entry 0 is the pan it makes at start, then every
// cup in pick-up order; each frame it lays the chain out along z from its own position, swaps
// its hand model (its only child) and counts the burnt pieces. At the goal it stops and
// raises isFinish 4 seconds later, or 6 with a burnt piece in the chain.

#include "engine/core/Behaviour.h"
#include "engine/core/CachedComponent.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/TemplateRef.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace Game {

class CameraControl;
class Cap;
class Popcorn;

class Player : public engine::Behaviour {
public:
    static constexpr float kForwardSpeed = 8.0f;

    Player() = default;
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<Player>(); }

    // Appends a "Cap"-tagged object to the chain; false for another tag. An object already in
    // the chain is refused (info line) so no entry is ever there twice.
    bool AddCap(engine::GameObject* capObject);
    void RemoveCap(engine::GameObject* capObject);

    bool isFinish() const { return m_run->isFinish; }
    void SetIsFinish(bool finish) { m_run->isFinish = finish; }
    int firePopcornNum() const { return m_run->firePopcornNum; }
    void SetFirePopcornNum(int n) { m_run->firePopcornNum = n; }
    int emptyPopcornNum() const { return m_run->emptyPopcornNum; }
    void SetEmptyPopcornNum(int n) { m_run->emptyPopcornNum = n; }
    int popcornNum() const { return int(m_run->capList.size()); }
    bool isStart() const { return m_run->isStart; }
    // The game time (engine ticks) of the frame of the first touch; -1 before it.
    int64_t StartTicks() const { return m_run->startTicks; }
    bool isGoal() const { return m_run->isGoal; }
    const std::vector<engine::Ref<engine::GameObject>>& CapList() const { return m_run->capList; }
    float XLimit() const { return xLimit; }

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    friend void RegisterPlayComponents(engine::ComponentRegistry& registry);

    void Initialize();
    void UpdateCursorPosition();
    void WaitForTap();
    glm::vec3 GetMoveSpeed() const;
    void UpdatePosition();
    void UpdateCapPosition(const glm::vec3& move);
    void UpdateHandObject(int capState, bool isCap);
    void UpdatePopcornStateNum();
    engine::Routine Restart();
    // The cup of the chain entry at `index`, looked up again only when its components change.
    Cap* CapOf(size_t index, const engine::GameObject& entry);
    // The corn piece below a chain entry (switched-off objects included); null if none.
    Popcorn* PieceOf(size_t index, const engine::GameObject& entry);

    float s_capDistance = -1.5f;                        // "s_capDistance"
    engine::Ref<CameraControl> m_cameraControlScript;   // "_CameraControlScript"
    float m_sensitivity = 1.0f;                         // "_Sensitivity"
    std::vector<engine::TemplateRef> m_handObjectList;  // "_HandObjectList"
    engine::TemplateRef m_flypanObject;                 // "_FlypanObject"
    float xLimit = 3.0f;                                // "xLimit"

    struct Runtime {
        std::vector<engine::Ref<engine::GameObject>> capList;
        std::vector<engine::CachedComponent<Cap>> capLookups;  // by chain index, kept between frames
        bool isInitialized = false;
        bool isGoal = false;
        bool isFinish = false;
        bool isStart = false;
        int64_t startTicks = -1;
        glm::vec3 nowCursorPos{0.0f};
        glm::vec3 prevCursorPos{0.0f};
        float forwardSpeed = kForwardSpeed;
        int firePopcornNum = 0;
        int emptyPopcornNum = 0;
        bool reportedHands = false;  // a missing hand template is reported once
    };
    engine::RuntimeState<Runtime> m_run;
};

}  // namespace Game
