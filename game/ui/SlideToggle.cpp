/*
 * Keeps a boolean, a background toggle and a knob's x position in step. A press reaches
 * OnChangeValue through the toggle's listener; it stores the state, starts the slide and then
 * calls the listeners, which therefore read the new state while the knob may still be moving. Code
 * that sets the state itself calls SetEnable and then ExecMoveAnime, since neither does the
 * other's work.
 */
#include "game/ui/SlideToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/SystemUtility.h"

#include <variant>

namespace Game {

void SlideToggle::Awake() {
    // The background starts in the switch's state, so the first press changes it.
    if (engine::Toggle* bg = m_bgToggle.Get()) bg->SetIsOnWithoutNotify(m_isEnable);
    ExecMoveAnime(m_isEnable, true);
    SetEvents();
}

void SlideToggle::SetEvents() {
    engine::Toggle* bg = m_bgToggle.Get();
    if (!bg) {
        engine::Log::Error("[SlideToggle] _BgToggle is not set: '{0}' cannot be switched", gameObject().name());
        return;
    }
    // The listener captures a Ref instead of this and looks the switch up at each press, skipping
    // the call when Get() gives null.
    engine::Ref<SlideToggle> self(this);
    bg->onValueChanged.AddListener([self](const engine::MethodArg& arg) {
        SlideToggle* s = self.Get();
        const bool* on = std::get_if<bool>(&arg);
        if (s && on) s->OnChangeValue(*on);
    });
}

// Writes the toggle without notifying, so a change made here does not come back in through
// OnChangeValue.
void SlideToggle::SetEnable(bool _isEnable) {
    m_isEnable = _isEnable;
    if (engine::Toggle* bg = m_bgToggle.Get()) bg->SetIsOnWithoutNotify(_isEnable);
}

void SlideToggle::OnChangeValue(bool _isEnable) {
    const bool old = m_isEnable;
    SetEnable(_isEnable);
    // A call with the state already held ends here, with no slide and no listener call.
    if (m_isEnable == old) return;
    ExecMoveAnime(m_isEnable, false);
    TavikLib::SystemUtility::SafeCall(OnChangeValueListener);
}

void SlideToggle::SetToggleInteractive(bool _isEnable) {
    if (engine::Toggle* bg = m_bgToggle.Get()) bg->SetInteractable(_isEnable);
}

void SlideToggle::ExecMoveAnime(bool _isEnable, bool _isImmediate) {
    engine::Image* knob = m_buttonImage.Get();
    if (!knob) return;
    float width = m_moveWidth;
    // A width of zero or less means the knob travels the background's own width; with no
    // background either, both ends fall at x = 0.
    if (width <= 0.0f) {
        const engine::Toggle* bg = m_bgToggle.Get();
        const auto* rect = bg ? bg->GetComponent<engine::RectTransform>() : nullptr;
        width = rect ? rect->sizeDelta.x : 0.0f;
    }
    // The ends lie evenly around local x = 0: a width of 120 gives 60 for on and -60 for off.
    const float target = _isEnable ? width * 0.5f : -width * 0.5f;
    engine::Transform& t = knob->transform();
    if (_isImmediate) {
        m_run->slide.Kill();
        glm::vec3 p = t.localPosition();
        p.x = target;
        t.SetLocalPosition(p);
        return;
    }
    m_run->slide.Kill();
    // The background stays blocked until the slide's OnComplete below unblocks it.
    SetToggleInteractive(false);
    engine::Ref<SlideToggle> self(this);
    m_run->slide = engine::Tweens::LocalMoveX(t, target, m_moveAnimeTime).SetEase(engine::Ease::Linear).SetUnscaled();
    m_run->slide.OnComplete([self] {
        if (SlideToggle* s = self.Get()) s->SetToggleInteractive(true);
    });
}

}  // namespace Game
