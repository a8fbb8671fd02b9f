/*
 * Shows a bar and a finger, and runs an endless routine that moves the finger between two ends.
 * Start calls Show, which activates both objects and starts the routine; Update polls the pointer
 * and calls Hide on the first hold. The routine has no exit of its own once it is looping, so Hide
 * is what ends it.
 */
#include "game/ui/StartTapSwipeGuide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "framework/InputUtility.h"

#include <utility>

namespace Game {

void StartTapSwipeGuide::SetParts(engine::GameObject* bar, engine::GameObject* finger, float loopTime,
                                  float moveWidth) {
    m_guideBarObj = bar;
    m_guideFingerObj = finger;
    m_fingerAnimeLoopTime = loopTime;
    m_moveWidth = moveWidth;
}

void StartTapSwipeGuide::Start() {
    Show();
}

void StartTapSwipeGuide::Update() {
    engine::GameObject* bar = m_guideBarObj.Get();
    // Hide switches the bar off, so after the first hold this test fails and later presses are
    // ignored.
    if (bar && bar->activeSelf() && TavikLib::InputUtility::IsPointerHeld()) Hide();
}

void StartTapSwipeGuide::Show() {
    SetGuideActive(true);
    m_run->fingerRoutine = StartRoutine(GuideAnimeCoroutine());
    m_run->hasRoutine = true;
}

void StartTapSwipeGuide::Hide() {
    // Stopping the routine only prevents the next leg; the leg in progress is a tween of its own
    // and is killed separately below.
    if (m_run->hasRoutine) StopRoutine(m_run->fingerRoutine);
    // The finger stops where it is.
    if (engine::GameObject* finger = m_guideFingerObj.Get()) engine::Tweens::Kill(&finger->transform());
    SetGuideActive(false);
}

void StartTapSwipeGuide::SetGuideActive(bool _isEnable) {
    if (engine::GameObject* bar = m_guideBarObj.Get()) bar->SetActive(_isEnable);
    if (engine::GameObject* finger = m_guideFingerObj.Get()) finger->SetActive(_isEnable);
}

bool StartTapSwipeGuide::IsGuideActive() const {
    if (const engine::GameObject* bar = m_guideBarObj.Get()) return bar->activeInHierarchy();
    const engine::GameObject* finger = m_guideFingerObj.Get();
    return finger && finger->activeInHierarchy();
}

engine::Routine StartTapSwipeGuide::GuideAnimeCoroutine() {
    engine::GameObject* bar = m_guideBarObj.Get();
    engine::GameObject* finger = m_guideFingerObj.Get();
    // Without a finger there is nothing to move, and the bar simply stands still.
    if (!finger) co_return;
    float width = m_moveWidth;
    // As in SlideToggle, a width of zero or less is replaced by the width of the bar.
    if (width <= 0.0f) {
        const auto* rect = bar ? bar->GetComponent<engine::RectTransform>() : nullptr;
        width = rect ? rect->sizeDelta.x : 0.0f;
    }
    float from = -0.5f * width;
    float to = 0.5f * width;
    // The loop time covers the way there and back: with 2 seconds and a width of 200, the finger
    // goes from -100 to 100 in 1 second and needs another to return.
    const float stepTime = m_fingerAnimeLoopTime * 0.5f;
    engine::Transform& t = finger->transform();
    glm::vec3 p = t.localPosition();
    // Placed at the left end first, so the first leg covers the full width.
    p.x = from;
    t.SetLocalPosition(p);
    for (;;) {
        engine::Tween tween = engine::Tweens::LocalMoveX(t, to, stepTime);
        engine::Until done = tween.WaitForCompletion();
        co_await done;
        // Turns the direction round for the next leg: after -100 to 100 the target becomes -100.
        std::swap(from, to);
    }
}

}  // namespace Game
