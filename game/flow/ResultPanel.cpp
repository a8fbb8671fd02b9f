/*
 * Polls the run's result once per frame and moves one way through three stages: the goal shows the
 * panel, the completed result is recorded once, and later frames animate the count and the stars.
 * The flags in m_run mark the stage reached, and nothing here resets them. Count and star times
 * are measured from the tick at which the result was recorded, while the fade and the punches add
 * up frame times. Labels, group and stars may be absent; the rest carries on.
 */
#include "game/flow/ResultPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/data/GameDataUtility.h"
#include "game/data/Progress.h"
#include "game/play/GameFeel.h"
#include "game/play/RunResult.h"
#include "game/run/RunGameManager.h"
#include "game/services/FirebaseController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Game {

namespace {

// Zero passes, and the code below takes a zero duration as finished at once. A NaN fails the
// comparison and is rejected too.
std::string CheckTime(float seconds) {
    return seconds >= 0.0f ? "" : fmt::format("must be 0 or more seconds, got {}", seconds);
}

}  // namespace

std::string ResultPanel::BestText(int32_t best) {
    return fmt::format("Best {}", best);
}

ResultPanel::View ResultPanel::Current() const {
    View view;
    const engine::GameObject* panel = m_panel.Get();
    // The flag alone is not enough: a panel under an inactive parent is not on screen.
    view.visible = m_run->shown && panel && panel->activeInHierarchy();
    if (const engine::TextLabel* score = m_scoreText.Get()) view.score = score->text();
    if (const engine::TextLabel* best = m_bestText.Get()) view.best = best->text();
    view.starsShown = m_run->starsLit;
    return view;
}

void ResultPanel::Start() {
    if (engine::GameObject* panel = m_panel.Get()) panel->SetActive(false);
    // One slot per star, matching m_stars index for index; a negative value means no punch is
    // running.
    m_run->punches.assign(m_stars.size(), -1.0f);
}

void ResultPanel::Update() {
    if (!m_run->result) m_run->result = engine::Scenes::FindActiveBehaviour<RunResult>();
    const RunResult* result = m_run->result.Get();
    if (!result) return;
    const RunResultInfo& info = result->Info();
    if (!info.atGoal) return;
    if (!m_run->shown) Show();
    const float dt = engine::Time::deltaTime();
    // Runs from the goal on, even before the result is complete. With a fade time of 0.25 s a
    // frame of 0.05 s adds 0.2, so the fade takes about five frames.
    if (engine::CanvasGroup* group = m_group.Get(); group && group->alpha() < 1.0f)
        group->SetAlpha(group->alpha() + (m_fadeTime > 0.0f ? dt / m_fadeTime : 1.0f));
    if (!info.complete) return;
    if (!m_run->reported) {
        Report(info);
        m_run->completeTicks = engine::Time::ticks();
        return;  // the count starts on the next frame
    }
    Animate(dt);
}

void ResultPanel::Show() {
    m_run->shown = true;
    if (engine::GameObject* panel = m_panel.Get()) panel->SetActive(true);
    if (engine::CanvasGroup* group = m_group.Get()) group->SetAlpha(m_fadeTime > 0.0f ? 0.0f : 1.0f);
    for (const auto& star : m_stars)
        if (engine::Image* image = star ? star->GetComponent<engine::Image>() : nullptr)
            image->SetColor(m_starOffColor);
    if (engine::TextLabel* score = m_scoreText.Get()) score->SetText("0");
    if (engine::TextLabel* best = m_bestText.Get()) best->SetText("");
}

void ResultPanel::Report(const RunResultInfo& info) {
    m_run->reported = true;
    m_run->score = info.score;
    // Capped at the stars present, since LightStar indexes m_stars with it: 3 earned with 2 in the
    // scene lights 2. The log and the event keep the uncapped number.
    m_run->stars = std::min<int>(info.stars, int(m_stars.size()));
    const RunGame::RunGameManager* manager = engine::Scenes::FindActiveBehaviour<RunGame::RunGameManager>();
    const int32_t stageId = manager ? manager->BuiltStageId() : RunGame::RunGameManager::kStageId;
    const GDSStageData* table = GameDataUtility::GetStageData();
    const StageDataInfo* row = table ? table->SearchDataInfo(stageId) : nullptr;
    const int32_t mapId = row ? row->mapId : -1;
    const int32_t stageNumber = Progress::StageNumber();
    Progress::Record(stageId, info.score);
    // Read after Record so that this run counts: a run of 600 over a best of 585 shows 600, a run
    // of 400 shows 585.
    m_run->stageBest = Progress::Best(stageId).value_or(info.score);
    if (engine::TextLabel* best = m_bestText.Get()) best->SetText(BestText(*m_run->stageBest));
    engine::Log::Info(
        "[ResultPanel] stage {0} cleared: stageId {1}, map {2}, score {3}, {4} stars, {5:.2f} s, best {6}", stageNumber,
        stageId, mapId, info.score, info.stars, info.seconds, *m_run->stageBest);
    // The time is rounded to hundredths: 12.3456 becomes 1234.56, then 1235, then 12.35.
    if (FirebaseController* firebase = FirebaseController::Instance())
        firebase->OutLog(kClearedEvent, {{"stage", int64_t(stageNumber)},
                                         {"map", int64_t(mapId)},
                                         {"score", int64_t(info.score)},
                                         {"stars", int64_t(info.stars)},
                                         {"seconds", std::round(info.seconds * 100.0) / 100.0}});
}

void ResultPanel::Animate(float dt) {
    // Counted in ticks, so a star due at 0.95 s comes in the frame that reaches 0.95 s.
    const int64_t elapsed = engine::Time::ticks() - m_run->completeTicks;
    const float t = float(engine::Time::ToSeconds(elapsed));
    // The count eases out: quick at first, settling on the score.
    const float u = m_countUpTime > 0.0f ? std::min(t / m_countUpTime, 1.0f) : 1.0f;
    // Halfway through the time u is 0.5 and eased is 1 - 0.25 = 0.75, so a score of 200 already
    // shows 150.
    const float eased = 1.0f - (1.0f - u) * (1.0f - u);
    const int32_t shown = u >= 1.0f ? m_run->score : int32_t(std::lround(double(m_run->score) * double(eased)));
    if (shown != m_run->shownScore || u >= 1.0f) {
        m_run->shownScore = shown;
        if (engine::TextLabel* score = m_scoreText.Get()) score->SetText(std::to_string(shown));
    }
    // With the default times the stars are due at 0.5, 0.95 and 1.4 s. A loop, so one long frame
    // lights every star due by then; the count goes up even for an empty slot, keeping later stars
    // on time.
    while (m_run->starsLit < m_run->stars &&
           elapsed >= engine::Time::ToTicks(m_starDelay) + m_run->starsLit * engine::Time::ToTicks(m_starInterval))
        LightStar(m_run->starsLit++);
    for (size_t i = 0; i < m_run->punches.size(); ++i) {
        float& punch = m_run->punches[i];  // seconds since the star was lit
        engine::GameObject* star = m_stars[i].Get();
        if (punch < 0.0f || !star) continue;
        punch += dt;
        const float p = m_punchTime > 0.0f ? std::min(punch / m_punchTime, 1.0f) : 1.0f;
        const float bump = std::sin(std::numbers::pi_v<float> * p);
        // Half a sine wave: with the defaults the scale peaks at 1.45 after 0.15 s. The last step
        // writes exactly 1, because the float sine of pi is not quite zero.
        star->transform().SetLocalScale(glm::vec3(p >= 1.0f ? 1.0f : 1.0f + m_punchScale * bump));
        if (p >= 1.0f) punch = -1.0f;
    }
}

// An empty slot gets neither color, punch nor chime. Setting the punch to 0 starts it, and the
// loop in Animate moves it on in the same frame.
void ResultPanel::LightStar(int index) {
    engine::GameObject* star = m_stars[size_t(index)].Get();
    if (!star) return;
    if (engine::Image* image = star->GetComponent<engine::Image>()) image->SetColor(m_starOnColor);
    m_run->punches[size_t(index)] = 0.0f;
    GameFeel::StarShown(index);
}

void RegisterResultPanel(engine::ComponentRegistry& registry) {
    registry.Add<ResultPanel>("ResultPanel")
        .Field("_Panel", &ResultPanel::m_panel)
        .Field("_Group", &ResultPanel::m_group)
        .Field("_Stars", &ResultPanel::m_stars)
        .Field("_ScoreText", &ResultPanel::m_scoreText)
        .Field("_BestText", &ResultPanel::m_bestText)
        .Field("_StarOnColor", &ResultPanel::m_starOnColor)
        .Field("_StarOffColor", &ResultPanel::m_starOffColor)
        .Field("_FadeTime", &ResultPanel::m_fadeTime, CheckTime)
        .Field("_CountUpTime", &ResultPanel::m_countUpTime, CheckTime)
        .Field("_StarDelay", &ResultPanel::m_starDelay, CheckTime)
        .Field("_StarInterval", &ResultPanel::m_starInterval, CheckTime)
        .Field("_PunchScale", &ResultPanel::m_punchScale)
        .Field("_PunchTime", &ResultPanel::m_punchTime, CheckTime);
}

}  // namespace Game
