#include "app/skillet/tools/AutoPlayer.h"

#include "app/skillet/tools/InputScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/play/Cap.h"
#include "game/play/Player.h"
#include "game/play/Tags.h"
#include "platform/sdk/local/UiAdPresenter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace skillet {
namespace {

constexpr float kLookAhead = 30.0f;      // units of track the bot looks at
constexpr float kFireAhead = 12.0f;      // fire closer than this is avoided
constexpr float kFireMargin = 0.8f;      // room kept beside a fire zone
constexpr float kPixelsPerUnit = 60.0f;  // a drag of 60 px moves the runner 1 unit (sensitivity 1)
constexpr float kGain = 0.3f;            // of the distance closed per frame
constexpr float kMaxDrag = 30.0f;        // pixels per frame

// Every cup and every collider of a fire zone at or below `object`, depth first.
void Collect(const engine::GameObject& object, std::vector<engine::Ref<Game::Cap>>& cups,
             std::vector<engine::Ref<engine::Collider>>& fires) {
    if (auto* cup = object.GetComponent<Game::Cap>()) cups.emplace_back(cup);
    if (object.CompareTag(Game::Tags::kFire))
        for (engine::Collider* c : object.GetComponents<engine::Collider>()) fires.emplace_back(c);
    for (size_t i = 0; i < object.childCount(); ++i) Collect(*object.GetChild(i), cups, fires);
}

}  // namespace

float AutoPlayer::ChooseTarget(float runnerX, const float* cupX, int cupCount, const Hazard* fires, int fireCount,
                               float laneLimit) {
    // The first cup in the list is the nearest ahead; without one, the middle of the lane.
    float target = cupCount > 0 ? cupX[0] : 0.0f;
    // Each fire is tested against the target as the earlier fires left it.
    for (int i = 0; i < fireCount; ++i) {
        const Hazard& f = fires[i];
        if (target < f.minX - kFireMargin || target > f.maxX + kFireMargin) continue;
        // Pass on the side nearer the runner that stays on the track.
        const float left = f.minX - kFireMargin, right = f.maxX + kFireMargin;
        const bool leftFits = left >= -laneLimit, rightFits = right <= laneLimit;
        // For a fire from -1 to 1, the sides are -1.8 and 1.8. With lane limit 2.5 and the runner
        // at 0.5, both fit and 1.8 is nearer (1.3 against 2.3). A tie goes left; if neither side
        // fits, the target stays.
        if (leftFits && (!rightFits || std::abs(runnerX - left) <= std::abs(runnerX - right)))
            target = left;
        else if (rightFits)
            target = right;
    }
    return std::clamp(target, -laneLimit, laneLimit);
}

bool AutoPlayer::Tap() {
    if (m_tapHeld) {
        m_input.Release(0);  // the click
        m_tapHeld = false;
        return true;
    }
    if (++m_sinceTap < kTapInterval) return false;
    if (!m_ads || !m_ads->Interstitial()) return false;
    for (const char* target : kTapTargets) {
        const std::vector<engine::GameObject*> found = FindActiveUiObjects(target);
        if (found.size() != 1) continue;
        if (m_down) m_input.Release(0);
        m_down = false;
        m_input.Press(0, UiObjectCentre(*found.front()));
        m_tapHeld = true;
        m_sinceTap = 0;
        engine::Log::Info("[AutoPlayer] taps {0}", target);
        return true;
    }
    return false;
}

bool AutoPlayer::FollowRoute(const Game::Player& player) {
    if (m_routes.empty()) return false;
    const engine::GameObject* map = player.gameObject().parent();
    int mapId = -1;
    if (!map || std::sscanf(map->name().c_str(), "Map_%d", &mapId) != 1) return false;
    const Route* route = FindRoute(m_routes, mapId);
    if (!route) return false;
    if (!player.isStart()) {
        // Down where the route starts; the runner starts on the next frame.
        if (!m_down) {
            m_pointer = {RouteSteering::kTouchX, 300.0f};
            m_input.Press(0, m_pointer);
        }
        m_down = true;
        m_steering.emplace(route->steps);
        return true;
    }
    if (!m_steering) return false;  // started by another finger
    m_steering->Next(player.transform().position().z);
    m_pointer.x = m_steering->FingerX();
    m_input.Move(0, m_pointer);
    return true;
}

void AutoPlayer::FindStage(Game::Player& player) {
    m_stagePlayer = &player;
    m_cups.clear();
    m_fires.clear();
    for (const engine::Scene& scene : engine::Scenes::All())
        for (const engine::GameObject* root : scene.RootObjects()) Collect(*root, m_cups, m_fires);
}

engine::InputState AutoPlayer::Poll() {
    if (Tap()) return m_input.Poll();
    Game::Player* player = m_players.Find();
    const bool playing = player && !player->isGoal() && !player->isFinish();
    if (!playing) {
        if (m_down) m_input.Release(0);
        m_down = false;
        m_steering.reset();
        return m_input.Poll();
    }
    if (FollowRoute(*player)) return m_input.Poll();
    if (m_stagePlayer.Get() != player) FindStage(*player);
    const glm::vec3 runner = player->transform().position();
    // Free cups ahead as (distance ahead, x); fire zones ahead as x ranges.
    std::vector<std::pair<float, float>> ahead;
    std::vector<Hazard> fires;
    for (const engine::Ref<Game::Cap>& cup : m_cups) {
        if (!cup || !cup->IsActiveAndEnabled() || cup->isGrabbed()) continue;
        const glm::vec3 p = cup->transform().position();
        if (p.z > runner.z + 0.5f && p.z < runner.z + kLookAhead) ahead.emplace_back(p.z - runner.z, p.x);
    }
    for (const engine::Ref<engine::Collider>& c : m_fires) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        const auto box = c->bounds();
        if (box.max.z > runner.z && box.min.z < runner.z + kFireAhead) fires.push_back({box.min.x, box.max.x});
    }
    std::sort(ahead.begin(), ahead.end());  // nearest first
    std::vector<float> cups;
    for (const auto& [distance, x] : ahead) cups.push_back(x);
    const float target =
        ChooseTarget(runner.x, cups.data(), int(cups.size()), fires.data(), int(fires.size()), player->XLimit());

    if (!m_down) {
        m_pointer = {360.0f, 300.0f};
        m_input.Press(0, m_pointer);
        m_down = true;
    } else {
        const float drag = std::clamp((target - runner.x) * kPixelsPerUnit * kGain, -kMaxDrag, kMaxDrag);
        m_pointer.x = std::clamp(m_pointer.x + drag, 0.0f, 720.0f);
        m_input.Move(0, m_pointer);
    }
    return m_input.Poll();
}

}  // namespace skillet
