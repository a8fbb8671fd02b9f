/*
 * Keeps the run's display in step with the player. Each frame Update finds the run manager if
 * needed, turns the player's z into a progress fraction, shows the cup count, then drives the
 * counter's pulse and the group's fade. The values carried between frames live in m_run, which
 * Current also reads for its snapshot.
 */
#include "game/ui/RunHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/data/Progress.h"
#include "game/play/Player.h"
#include "game/play/Tags.h"
#include "game/run/RunGameManager.h"

#include <algorithm>
#include <cmath>

namespace Game {
namespace {

constexpr float kPi = 3.14159265f;

Player* PlayerOf(const RunGame::RunGameManager* run) {
    const RunGame::Stage* stage = run ? run->GetStage() : nullptr;
    return stage ? stage->GetPlayer() : nullptr;
}

}  // namespace

std::string RunHud::StageText(int stageNumber) {
    return "Stage " + std::to_string(stageNumber);
}

std::string RunHud::CupText(int cups) {
    return "\u00d7 " + std::to_string(cups);
}

void RunHud::Start() {
    // Read once: the goal counts the stage finished while this stage is still on screen.
    if (engine::TextLabel* text = m_stageText.Get()) text->SetText(StageText(Progress::StageNumber()));
    // Puts both anchors at the same x, so the bar starts at zero progress.
    if (engine::RectTransform* fill = FillRect()) fill->anchorMax.x = fill->anchorMin.x;
    ShowCups(0);
}

engine::RectTransform* RunHud::FillRect() const {
    return m_progressFill ? m_progressFill->GetComponent<engine::RectTransform>() : nullptr;
}

// Gives the z of the first goal-tagged box found under the stage. While there is no stage or no
// such box the result is empty, and Update asks again on its next frame with a player.
std::optional<float> RunHud::FindGoalLine() const {
    const RunGame::Stage* stage = m_run->runGameManager ? m_run->runGameManager->GetStage() : nullptr;
    if (!stage) return std::nullopt;
    for (const engine::BoxCollider* box : stage->gameObject().GetComponentsInChildren<engine::BoxCollider>())
        if (box->gameObject().CompareTag(Tags::kGoal)) return box->transform().position().z;
    return std::nullopt;
}

void RunHud::Update() {
    const float dt = engine::Time::deltaTime();
    if (!m_run->runGameManager) m_run->runGameManager = engine::Scenes::FindActiveBehaviour<RunGame::RunGameManager>();
    const Player* player = PlayerOf(m_run->runGameManager.Get());
    if (player) {
        const float z = player->transform().position().z;
        // The start is fixed the first time a player is seen; later frames measure from it.
        if (!m_run->startZ) m_run->startZ = z;
        if (!m_run->goalZ) m_run->goalZ = FindGoalLine();
        // With a start at 10 and a goal at 210, a player at z 60 gives 50 / 200 = 0.25. A goal
        // that is not ahead of the start is skipped, which also rules out a division by zero.
        if (m_run->goalZ && *m_run->goalZ > *m_run->startZ)
            m_run->progress = std::clamp((z - *m_run->startZ) / (*m_run->goalZ - *m_run->startZ), 0.0f, 1.0f);
        m_run->atGoal = player->isGoal();
        if (m_run->atGoal) m_run->progress = 1.0f;
        // The chain's first entry is the pan.
        const int cups = std::max(player->popcornNum() - 1, 0);
        // Must come before ShowCups, which overwrites the count compared here. Only a gain starts
        // the pulse, and a gain during a pulse restarts it.
        if (!m_run->atGoal && cups > m_run->cups && m_run->cups >= 0) m_run->punchElapsed = 0.0f;
        if (!m_run->atGoal) ShowCups(cups);
    }
    // Progress spans the room from the left anchor to 1: with anchorMin.x at 0.1, half progress
    // puts the right edge at 0.1 + 0.5 * 0.9 = 0.55.
    if (engine::RectTransform* fill = FillRect())
        fill->anchorMax.x = fill->anchorMin.x + m_run->progress * (1.0f - fill->anchorMin.x);
    Punch(dt);
    // At the goal the alpha drops by dt / m_fadeTime per frame, or by 1 at once when the time is
    // not positive. Without a player the display is hidden.
    if (engine::CanvasGroup* group = m_group.Get()) {
        if (m_run->atGoal)
            group->SetAlpha(group->alpha() - (m_fadeTime > 0.0f ? dt / m_fadeTime : 1.0f));
        else if (!player)
            group->SetAlpha(0.0f);
        else
            group->SetAlpha(1.0f);
    }
}

void RunHud::ShowCups(int cups) {
    if (cups == m_run->cups) return;
    m_run->cups = cups;
    if (engine::TextLabel* text = m_cupText.Get()) text->SetText(CupText(cups));
}

// A negative punchElapsed means no pulse is running. The scale follows half a sine wave that
// weakens with time: halfway, u = 0.5 gives a bump of 1 * 0.75. At the end the scale is set to
// exactly 1 and the pulse goes idle.
void RunHud::Punch(float dt) {
    engine::GameObject* counter = m_cupCounter.Get();
    if (!counter || m_run->punchElapsed < 0.0f) return;
    m_run->punchElapsed += dt;
    const float u = std::min(m_run->punchElapsed / std::max(m_punchTime, 0.01f), 1.0f);
    const float bump = std::sin(kPi * u) * (1.0f - 0.5f * u);
    counter->transform().SetLocalScale(glm::vec3(u >= 1.0f ? 1.0f : 1.0f + m_punchScale * bump));
    if (u >= 1.0f) m_run->punchElapsed = -1.0f;
}

RunHud::View RunHud::Current() const {
    View view;
    const engine::CanvasGroup* group = m_group.Get();
    view.visible = gameObject().activeInHierarchy() && (!group || group->alpha() > 0.0f);
    view.stage = m_stageText ? m_stageText->text() : std::string();
    view.cups = m_cupText ? m_cupText->text() : std::string();
    // The stored count can be negative before the first ShowCups; the snapshot then reports 0.
    view.cupCount = std::max(m_run->cups, 0);
    view.progress = m_run->progress;
    return view;
}

}  // namespace Game
