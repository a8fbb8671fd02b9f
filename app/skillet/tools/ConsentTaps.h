#pragma once
// ConsentTaps: --accept-consent, a testing aid that gives the consent of a first start (or of
// the notice after a policy change) through the taps a player gives: once the window has opened,
// a tap on its confirmation switch, then, once its OK button is usable, a tap on OK. Each tap
// goes down at the centre of the control and up on the next frame, with one log line; a switch
// that a tap left off is tapped again. On the frames of its taps its finger 0 replaces the input
// it wraps, which is polled every frame all the same, so a script keeps its frames. It looks for
// the windows only while the Preload scene is loaded, and never again once the main game is.

#include "engine/core/ScriptedInput.h"
#include "engine/ports/InputSource.h"

#include <cstdint>

namespace skillet {

class ConsentTaps final : public engine::InputSource {
public:
    // What it taps, per window: the switch, then OK.
    struct Window {
        const char* toggle;
        const char* ok;
    };
    static constexpr Window kWindows[] = {
        {"PrivacyPolicyWindow/Panel/ConfirmRow/ConfirmToggle", "PrivacyPolicyWindow/Panel/OKButton"},
        {"PrivacyPolicyUpdateNotificationWindow/Panel/ConfirmRow/ConfirmToggle",
         "PrivacyPolicyUpdateNotificationWindow/Panel/OKButton"},
    };

    // `inner` is the input the game gets otherwise (not owned; null: none).
    explicit ConsentTaps(engine::InputSource* inner) : m_inner(inner) {}

    engine::InputState Poll() override;

private:
    enum class Step { Watch, WaitForOk, Done };

    // Starts a tap on the one active UI object `target`; false when there is none usable.
    bool TapIfUsable(const char* target);
    // Whether the switch `target` stands off and still.
    static bool SwitchOff(const char* target);

    engine::InputSource* m_inner;
    engine::ScriptedInput m_taps;
    Step m_step = Step::Watch;
    const Window* m_window = nullptr;  // the window being answered
    bool m_tapHeld = false;
    bool m_okHeld = false;  // the tap held is the one on OK
};

}  // namespace skillet
