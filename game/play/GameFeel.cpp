/*
 * Answers the moments of a run with sound, vibration, puffs, cup punches and camera shake, and
 * keeps the background tune. Game code calls the static moment functions, which find the one
 * instance and do nothing when there is none. Short sounds and vibration start at once, while
 * punches and shake only leave state in m_run that Update then animates. PlaySE, Vibrate, the
 * sizzle and the tune are all held back by the interruption bits and by the player's settings.
 * StartTune also loads the effects, so it belongs before the first moments.
 */
#include "game/play/GameFeel.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/UiSystem.h"
#include "framework/PhoneVibrate.h"
#include "game/data/GameSettings.h"
#include "game/play/Cap.h"
#include "game/play/EffectUtility.h"
#include "game/play/Popcorn.h"

#include <algorithm>
#include <cmath>

namespace Game {

using TavikLib::PhoneVibrate;
using TavikLib::SoundManager;

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

// --- lifecycle ---

void GameFeel::Awake() {
    TavikLib::SingletonBehaviour<GameFeel>::Awake();
    // An object that did not become the instance adds no listener, so one app event is not handled
    // twice.
    if (Instance() != this) return;
    m_run->appListener = engine::Application::AddEventListener([](engine::AppEvent event) {
        if (event == engine::AppEvent::Background) Interrupt(Interruption::Background);
        if (event == engine::AppEvent::Foreground) Resume(Interruption::Background);
    });
}

// Undoes what outlives this object: the app listener, the press listener if this object set it,
// and the camera offset, which would otherwise stay at its last shake position.
void GameFeel::OnDestroy() {
    if (m_run->appListener != 0) engine::Application::RemoveEventListener(m_run->appListener);
    if (engine::UiSystem* ui = engine::UiSystem::Current(); ui && m_run->listeningToPresses)
        ui->SetPressListener(nullptr);
    if (engine::CameraBrain* brain = m_run->shakeBrain.Get()) brain->SetShakeOffset(glm::vec3(0.0f));
}

// Unscaled, so the sound intervals are measured in real time even while the game's time scale is
// 0.
double GameFeel::Now() {
    return engine::Time::unscaledTime();
}

void GameFeel::Update() {
    const double dt = engine::Time::unscaledDeltaTime();
    // The UI system is made with the first UI; from then on every press is heard.
    if (!m_run->listeningToPresses)
        if (engine::UiSystem* ui = engine::UiSystem::Current()) {
            ui->SetPressListener([](const engine::GameObject&) { Clicked(); });
            m_run->listeningToPresses = true;
        }

    // The sizzle sounds while a cup is in a heat zone's area; cups that went away left it too.
    std::erase_if(m_run->inHeat,
                  [](const engine::Ref<engine::GameObject>& cup) { return !cup || !cup->activeInHierarchy(); });
    // A cup switched off by Cap::RemoveCap is dropped by the sweep above, so the loop ends even
    // when no HeatLeft call comes for it.
    if (m_run->inHeat.empty()) StopSizzle();

    // Punches: up and back in a soft bounce; a model someone else scaled meanwhile is left alone.
    for (Punching& p : m_run->punches) {
        engine::GameObject* model = p.model.Get();
        // The scale must still be exactly what the last step wrote. When Cap::Update shrinks the
        // model at the goal, the values differ and the punch gives way without restoring its base,
        // so the shrink goes on undisturbed.
        if (!model || model->transform().localScale() != p.written) {
            p.model = nullptr;
            continue;
        }
        p.elapsed += dt;
        // Progress from 0 to 1; the floor of 0.01 seconds keeps a punchTime of 0 from dividing by
        // zero.
        const float u = float(std::min(p.elapsed / double(std::max(punchTime, 0.01f)), 1.0));
        // The second factor weakens the way back. Halfway, the sine is 1 and the factor 0.75, so a
        // punchStrength of 0.2 gives 1.15 times the base size.
        const float bump = std::sin(kPi * u) * (1.0f - 0.5f * u);
        p.written = p.base * (1.0f + punchStrength * bump);
        // Ends on the exact base, since the sine of a rounded pi is not quite 0 and repeated
        // punches would otherwise let the size drift.
        if (u >= 1.0f) p.written = p.base;
        model->transform().SetLocalScale(p.written);
        if (u >= 1.0f) p.model = nullptr;
    }
    // Finished entries are only marked by a null model inside the loop and removed here, so the
    // loop never erases from the list it is walking.
    std::erase_if(m_run->punches, [](const Punching& p) { return !p.model; });

    // Shake: a few eased swings that die away, moving only the camera's picture.
    if (m_run->shakeElapsed >= 0.0) {
        // A negative shakeElapsed means no shake is running; Shake() starts one by setting it to
        // 0.
        engine::CameraBrain* brain = m_run->shakeBrain.Get();
        m_run->shakeElapsed += dt;
        const double length = std::max(shakeTime, 0.01f);
        // Ends at full length or when the camera is gone; a camera still there gets its offset
        // cleared first.
        if (!brain || m_run->shakeElapsed >= length) {
            if (brain) brain->SetShakeOffset(glm::vec3(0.0f));
            m_run->shakeElapsed = -1.0;
        } else {
            const float u = float(m_run->shakeElapsed / length);
            // Squared, so the swing dies away quickly: halfway through, a quarter of the strength
            // is left.
            const float fade = (1.0f - u) * (1.0f - u);
            // Fourteen swings a second whatever the length: a shakeTime of 0.25 gives three and a
            // half.
            const float phase = float(m_run->shakeElapsed) * 2.0f * kPi * 14.0f;
            // The vertical swing is smaller and runs 1.3 times as fast, so the picture does not
            // just slide along one line. Depth is left alone.
            brain->SetShakeOffset(shakeStrength * fade *
                                  glm::vec3(std::sin(phase), 0.6f * std::cos(phase * 1.3f), 0.0f));
        }
    }
}

// --- helpers ---

void GameFeel::PlaySE(const std::string& name) const {
    // An empty name in the settings of this component switches that one sound off.
    if (name.empty() || !GameSettings::SoundOn() || m_run->interruptions != 0) return;
    SoundManager::PlaySE(name);
}

void GameFeel::Vibrate(int kind) const {
    if (!GameSettings::VibrationOn() || m_run->interruptions != 0) return;
    PhoneVibrate::Vibrate(static_cast<PhoneVibrate::VibrateType>(kind));
}

void GameFeel::Punch(engine::GameObject& cup) {
    if (!punchOn || punchStrength <= 0.0f) return;
    engine::GameObject* model = cup.GetChild(0);
    // A model already shrunk to nothing at the goal has no size to bounce from.
    if (!model || !(model->transform().localScale().x > 0.0f)) return;
    // A second punch would take the swollen size as its base and leave the model too large.
    for (const Punching& p : m_run->punches)
        if (p.model.Get() == model) return;  // one at a time per cup
    // Base and last written scale both start at the current scale, so the first check in Update
    // finds the model untouched.
    m_run->punches.push_back(Punching{model, model->transform().localScale(), model->transform().localScale(), 0.0});
}

void GameFeel::Puff(const glm::vec3& position) const {
    if (!puffOn || puffEffect.empty()) return;
    if (engine::GameObject* puff = EffectUtility::PlayOrReport(puffEffect, position, "GameFeel"))
        puff->transform().SetLocalScale(glm::vec3(puffScale));
}

void GameFeel::Shake() {
    if (!shakeOn || shakeStrength <= 0.0f) return;
    // The camera is looked up again only when the remembered one is gone.
    if (!m_run->shakeBrain) m_run->shakeBrain = engine::Scenes::FindActiveBehaviour<engine::CameraBrain>();
    // A shake already running starts over at full strength.
    if (m_run->shakeBrain) m_run->shakeElapsed = 0.0;
}

void GameFeel::LoadEffects(SoundManager& manager) const {
    // Loaded once, ahead of their moments: an effect loaded on demand sounds a frame late.
    std::vector<std::string> names = {cornPopSe, sizzleSe, whooshSe, lidSe,   burnSe,
                                      crunchSe,  happySe,  sourSe,   clickSe, starSe};
    // Variants count from 1, up to and including popVariants.
    for (int step = 1; step <= popVariants; ++step)
        names.push_back(SoundManager::VariantName(popSe, step, popVariants));
    for (const std::string& name : names)
        if (!name.empty() && !manager.IsExistSE(name)) SoundManager::LoadSE(name, "wav");
}

void GameFeel::StopSizzle() {
    // A handle of 0 means no loop is playing, which lets Update call this every frame.
    if (m_run->sizzle == 0) return;
    SoundManager::StopLoopSE(m_run->sizzle);
    m_run->sizzle = 0;
}

// Takes the position by value because the routine outlives the call that started it. Sound and
// vibration settings are read after the wait, so a change made meanwhile counts.
engine::Routine GameFeel::AnswerGoal(bool burnt, glm::vec3 goalPosition) {
    const engine::Seconds wait(std::max(goalAnswerDelay, 0.0f));
    co_await wait;
    PlaySE(burnt ? sourSe : happySe);
    if (burnt) {
        Vibrate(int(PhoneVibrate::VibrateType::Long));
    } else if (confettiOn) {
        if (engine::GameObject* confetti = EffectUtility::PlayConfetti())
            confetti->transform().SetPosition(goalPosition + confettiOffset);
    }
}

// --- the moments ---

void GameFeel::CupJoined(engine::GameObject& cup, int chainLength) {
    GameFeel* f = Instance();
    if (!f) return;
    f->PlaySE(SoundManager::VariantName(f->popSe, chainLength, f->popVariants));
    f->Vibrate(int(PhoneVibrate::VibrateType::Short));
    f->Punch(cup);
}

void GameFeel::CornChanged(const Popcorn& piece) {
    if (GameFeel* f = Instance()) f->Puff(piece.transform().position());
}

void GameFeel::CornPopped(const Popcorn& piece) {
    GameFeel* f = Instance();
    if (!f) return;
    f->Puff(piece.transform().position());
    // The cup is the nearest Cap above the piece.
    engine::GameObject* cup = piece.gameObject().parent();
    while (cup && !cup->GetComponent<Cap>()) cup = cup->parent();
    // A cup at the goal is being shrunk by Cap::Update, so it is not punched.
    if (cup && !cup->GetComponent<Cap>()->isGoal()) f->Punch(*cup);
    // The clip holds a handful of pops: one for every few pieces, not one per piece.
    if (Now() - f->m_run->lastCornPop < f->cornPopInterval) return;
    // The mark moves only when a pop passes the interval. With 0.1 seconds, pops at 5.00, 5.04 and
    // 5.12 sound at the first and the third.
    f->m_run->lastCornPop = Now();
    f->PlaySE(f->cornPopSe);
}

void GameFeel::CornBurnt(const Popcorn& piece) {
    GameFeel* f = Instance();
    if (!f) return;
    f->Puff(piece.transform().position());
    f->PlaySE(f->burnSe);
    f->Shake();
}

void GameFeel::Flavoured(const Popcorn& piece) {
    GameFeel* f = Instance();
    if (!f) return;
    f->Puff(piece.transform().position());
    // Only the sound is limited; each flavoured piece still gets its puff.
    if (Now() - f->m_run->lastWhoosh < f->whooshInterval) return;
    f->m_run->lastWhoosh = Now();
    f->PlaySE(f->whooshSe);
}

void GameFeel::LidStamped(const Popcorn& piece) {
    GameFeel* f = Instance();
    if (!f) return;
    f->Puff(piece.transform().position());
    f->PlaySE(f->lidSe);
    f->Vibrate(int(PhoneVibrate::VibrateType::Middle));
}

void GameFeel::HeatEntered(engine::GameObject& cup) {
    GameFeel* f = Instance();
    if (!f) return;
    // A cup is listed once, so a single HeatLeft removes it.
    for (const auto& in : f->m_run->inHeat)
        if (in.Get() == &cup) return;
    f->m_run->inHeat.emplace_back(&cup);
    // All cups share one loop, started by the first entry that finds none playing.
    if (f->m_run->sizzle == 0 && GameSettings::SoundOn() && f->m_run->interruptions == 0 && !f->sizzleSe.empty())
        f->m_run->sizzle = SoundManager::PlayLoopSE(f->sizzleSe);
}

void GameFeel::HeatLeft(engine::GameObject& cup) {
    GameFeel* f = Instance();
    if (!f) return;
    // Harmless for a cup that was never listed, such as an empty one, for which Cap still reports
    // the exit.
    std::erase_if(f->m_run->inHeat, [&cup](const engine::Ref<engine::GameObject>& in) { return in.Get() == &cup; });
    if (f->m_run->inHeat.empty()) f->StopSizzle();
}

void GameFeel::CupEaten() {
    if (GameFeel* f = Instance()) f->PlaySE(f->crunchSe);
}

void GameFeel::GoalReached(bool burnt, const glm::vec3& goalPosition) {
    // Started on the instance itself, so the answer does not depend on the caller staying alive.
    if (GameFeel* f = Instance()) f->StartRoutine(f->AnswerGoal(burnt, goalPosition));
}

void GameFeel::StarShown(int) {
    if (GameFeel* f = Instance()) f->PlaySE(f->starSe);
}

void GameFeel::Clicked() {
    if (GameFeel* f = Instance()) f->PlaySE(f->clickSe);
}

// --- the tune ---

void GameFeel::StartTune() {
    GameFeel* f = Instance();
    if (!f || f->bgmName.empty()) return;
    // Noted before the sound checks, so that with sound off the wish is kept and ApplySettings can
    // start the tune later.
    f->m_run->tuneWanted = true;
    if (!GameSettings::SoundOn() || f->m_run->interruptions != 0) return;
    SoundManager* manager = SoundManager::Instance();
    // The first start loads the tune and the effects together; later starts find the tune and skip
    // both.
    if (manager && !manager->IsExistBGM(f->bgmName)) {
        SoundManager::LoadBGM(f->bgmName, f->bgmExtension);
        SoundManager::SetLoopBGM(f->bgmName, true);
        f->LoadEffects(*manager);
    }
    SoundManager::PlayBGM(f->bgmName, f->bgmFadeIn);
}

void GameFeel::Interrupt(Interruption why) {
    GameFeel* f = Instance();
    if (!f) return;
    const bool first = f->m_run->interruptions == 0;
    f->m_run->interruptions |= uint8_t(why);
    // Reasons can overlap. Each sets its own bit, but only the first one stops the sound.
    if (!first) return;
    // Clears the loop handle before all effects are stopped, so no old handle is left to block the
    // next sizzle.
    f->StopSizzle();
    // Cups are listed again by a new entry into the heat.
    f->m_run->inHeat.clear();
    if (!SoundManager::Instance()) return;
    SoundManager::StopAllSE();
    SoundManager::PauseBGM();
}

void GameFeel::Resume(Interruption why) {
    GameFeel* f = Instance();
    // Ending a reason that was not set does nothing, so a stray foreground event cannot start the
    // tune.
    if (!f || (f->m_run->interruptions & uint8_t(why)) == 0) return;
    f->m_run->interruptions &= uint8_t(~uint8_t(why));
    // The tune stays paused until the last reason has ended.
    if (f->m_run->interruptions != 0) return;
    if (f->m_run->tuneWanted && GameSettings::SoundOn() && SoundManager::Instance()) SoundManager::ResumeBGM();
}

// Brings running sound in line with the setting. Switching off pauses the tune but keeps
// tuneWanted, which is how switching on knows to start it again.
void GameFeel::ApplySettings() {
    GameFeel* f = Instance();
    if (!f || !SoundManager::Instance()) return;
    if (!GameSettings::SoundOn()) {
        f->StopSizzle();
        SoundManager::StopAllSE();
        SoundManager::PauseBGM();
    } else if (f->m_run->tuneWanted && f->m_run->interruptions == 0) {
        StartTune();
    }
}

// The strings are the registry's names for the fields and need not match the members:
// _HappyJingleSe fills happySe.
void RegisterGameFeel(engine::ComponentRegistry& registry) {
    registry.Add<GameFeel>("GameFeel")
        .Field("_BgmName", &GameFeel::bgmName)
        .Field("_BgmExtension", &GameFeel::bgmExtension)
        .Field("_BgmFadeIn", &GameFeel::bgmFadeIn)
        .Field("_PopSe", &GameFeel::popSe)
        .Field("_PopVariants", &GameFeel::popVariants)
        .Field("_CornPopSe", &GameFeel::cornPopSe)
        .Field("_CornPopInterval", &GameFeel::cornPopInterval)
        .Field("_SizzleSe", &GameFeel::sizzleSe)
        .Field("_WhooshSe", &GameFeel::whooshSe)
        .Field("_WhooshInterval", &GameFeel::whooshInterval)
        .Field("_LidSe", &GameFeel::lidSe)
        .Field("_BurnSe", &GameFeel::burnSe)
        .Field("_CrunchSe", &GameFeel::crunchSe)
        .Field("_HappyJingleSe", &GameFeel::happySe)
        .Field("_SourJingleSe", &GameFeel::sourSe)
        .Field("_ClickSe", &GameFeel::clickSe)
        .Field("_StarSe", &GameFeel::starSe)
        .Field("_GoalAnswerDelay", &GameFeel::goalAnswerDelay)
        .Field("_ConfettiOn", &GameFeel::confettiOn)
        .Field("_ConfettiOffset", &GameFeel::confettiOffset)
        .Field("_ShakeOn", &GameFeel::shakeOn)
        .Field("_ShakeStrength", &GameFeel::shakeStrength)
        .Field("_ShakeTime", &GameFeel::shakeTime)
        .Field("_PunchOn", &GameFeel::punchOn)
        .Field("_PunchStrength", &GameFeel::punchStrength)
        .Field("_PunchTime", &GameFeel::punchTime)
        .Field("_PuffOn", &GameFeel::puffOn)
        .Field("_PuffEffect", &GameFeel::puffEffect)
        .Field("_PuffScale", &GameFeel::puffScale);
}

}  // namespace Game
