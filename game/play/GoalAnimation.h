#pragma once
// GoalAnimation: the goal character. It waits with an open mouth ("isOpenMouth"), starts
// eating when the first cup arrives ("isEating"), closes its mouth and picks its reaction when
// the runner arrives ("eatReactionType" 3, or 2 with a burnt piece in the chain), and breathes
// fire from its mouth (the first child of its first child) at 3 seconds of its controller's
// clip 3, through the animation event "MouthFire". A controller with fewer than four clips, or
// no mouth two levels down, gets one error line and no fire.

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/play/Player.h"

namespace engine {
class ComponentRegistry;
}

namespace Game {

class GoalAnimation : public engine::Behaviour {
public:
    static constexpr int kFireClip = 3;
    static constexpr float kFireTime = 3.0f;

    GoalAnimation() : Behaviour(FrameHooks::None) {}
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<GoalAnimation>(); }

    // The animation event: spawns the mouth fire. `value` is not used.
    void MouthFire(int value);
    engine::GameObject* Fire() const { return m_run->fire.Get(); }
    void SetPlayer(Player* player) { m_player = player; }

    void OnTriggerEnter(engine::Collider& other) override;

    // Registers "MouthFire" for animation events; once per process.
    static void RegisterMethods();

protected:
    void Start() override;

private:
    friend void RegisterPlayComponents(engine::ComponentRegistry& registry);

    engine::Ref<Player> m_player;  // "_Player"
    struct Runtime {
        engine::Ref<engine::Animator> animator;
        engine::Ref<engine::GameObject> fire;
        bool reportedMouth = false;
    };
    engine::RuntimeState<Runtime> m_run;
};

}  // namespace Game
