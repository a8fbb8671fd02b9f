#pragma once
// AutoPlayer: a small bot for --autoplay that plays stage after stage, so a long unattended run
// exercises the whole loop. While a runner is on the track it holds finger 0 down and drags it
// to steer towards the nearest free cup ahead, away from fire zones ahead; after the goal it
// lifts the finger. The ad stand-in's interstitial gets a tap on its close button once that
// shows, as a player would give it. It reads the stage as the previous frame left it and plays
// through the input port. The consent windows of a first start are left to the tester (taps in an
// input file, or ConsentTaps with --accept-consent).
// Given routes (Route.h), it plays each map that has one by its route instead: the finger goes
// down where the route starts and then stands where the route puts the runner, as the route
// tests play it.
//
// What it reads is found once per stage: the player (see PlayerFinder), then, when a new one is
// found, the stage's cups and the colliders of its fire zones; each frame it only reads their
// state. The close button is looked for only while the ad views show an interstitial.

#include "app/skillet/tools/PlayerFinder.h"
#include "app/skillet/tools/Route.h"

#include "engine/core/Ref.h"
#include "engine/core/ScriptedInput.h"

#include <optional>
#include <vector>

namespace engine {
class Collider;
}

namespace Game {
class Cap;
class Player;
}  // namespace Game

namespace platform {
class UiAdPresenter;
}

namespace skillet {

class AutoPlayer final : public engine::InputSource {
public:
    // `ads` shows the interstitials the bot closes (not owned; null: there are none to close).
    explicit AutoPlayer(const platform::UiAdPresenter* ads = nullptr, std::vector<Route> routes = {})
        : m_ads(ads), m_routes(std::move(routes)) {}

    engine::InputState Poll() override;

    // The lane x the bot steers to when the runner is at `runnerX`, from the candidates (free
    // cups ahead, fire zones ahead as [min, max] in x); exposed for tests.
    struct Hazard {
        float minX = 0.0f;
        float maxX = 0.0f;
    };
    static float ChooseTarget(float runnerX, const float* cupX, int cupCount, const Hazard* fires, int fireCount,
                              float laneLimit);

    // What the bot taps when it shows, first match first.
    static constexpr const char* kTapTargets[] = {"LocalAdInterstitial/CloseButton"};
    // Frames between two taps, so what is still closing is not tapped again.
    static constexpr int kTapInterval = 60;

private:
    // Taps the first target that shows; true while a tap is under way.
    bool Tap();
    // Plays the route of the runner's map; false when that map has none.
    bool FollowRoute(const Game::Player& player);
    // The cups and fire zones of the stage of `player`, in scene order.
    void FindStage(Game::Player& player);

    const platform::UiAdPresenter* m_ads;
    std::vector<Route> m_routes;
    std::optional<RouteSteering> m_steering;  // the route under way
    PlayerFinder m_players;
    engine::Ref<Game::Player> m_stagePlayer;  // the player the lists below belong to
    std::vector<engine::Ref<Game::Cap>> m_cups;
    std::vector<engine::Ref<engine::Collider>> m_fires;
    engine::ScriptedInput m_input;
    bool m_tapHeld = false;
    int m_sinceTap = kTapInterval;
    bool m_down = false;
    glm::vec2 m_pointer{360.0f, 300.0f};
};

}  // namespace skillet
