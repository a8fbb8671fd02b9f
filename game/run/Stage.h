#pragma once
// Stage: the behaviour on the root of every map template. It names the map's player, whose
// finished flag is the stage's goal state.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/play/Player.h"

namespace engine {
class ComponentRegistry;
}

namespace RunGame {

class Stage : public engine::Behaviour {
public:
    Stage() : Behaviour(FrameHooks::None) {}
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<Stage>(); }

    // The player has finished the run.
    bool isGoal() const;
    Game::Player* GetPlayer() const { return m_player.Get(); }

protected:
    void Awake() override;

private:
    friend void RegisterRunComponents(engine::ComponentRegistry& registry);

    engine::Ref<Game::Player> m_player;  // "_Player"
};

}  // namespace RunGame
