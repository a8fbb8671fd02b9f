#include "app/skillet/tools/ConsentTaps.h"

#include "app/skillet/tools/InputScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/ui/Selectable.h"
#include "game/ui/SlideToggle.h"
#include "game/ui/Window.h"

#include <vector>

namespace skillet {
namespace {

// The one active UI object `target` names, or null.
engine::GameObject* FindOne(const char* target) {
    const std::vector<engine::GameObject*> found = FindActiveUiObjects(target);
    return found.size() == 1 ? found.front() : nullptr;
}

// Whether the control can take a tap now: its window has opened and stands still, and the
// control itself is usable.
bool Usable(const engine::GameObject& control) {
    const Game::Window* window = control.GetComponentInParent<Game::Window>();
    if (!window || !window->IsOpen() || window->IsDoingChange()) return false;
    const auto* selectable = control.GetComponent<engine::Selectable>();
    return selectable && selectable->IsInteractable();
}

}  // namespace

bool ConsentTaps::TapIfUsable(const char* target) {
    engine::GameObject* control = FindOne(target);
    if (!control || !Usable(*control)) return false;
    m_taps.Press(0, UiObjectCentre(*control));
    m_tapHeld = true;
    engine::Log::Info("[ConsentTaps] taps {0}", target);
    return true;
}

bool ConsentTaps::SwitchOff(const char* target) {
    const engine::GameObject* control = FindOne(target);
    const auto* slide = control ? control->GetComponent<Game::SlideToggle>() : nullptr;
    return slide && !slide->IsOn() && Usable(*control);
}

engine::InputState ConsentTaps::Poll() {
    engine::InputState inner = m_inner ? m_inner->Poll() : engine::InputState{};
    if (m_step == Step::Done) return inner;
    if (m_tapHeld) {
        m_taps.Release(0);  // the click
        m_tapHeld = false;
        if (m_okHeld) m_step = Step::Done;
        return m_taps.Poll();
    }
    if (engine::Scenes::GetByName("MainGame").IsLoaded()) {
        m_step = Step::Done;  // past the start: no consent is asked in this run
        return inner;
    }
    if (!engine::Scenes::GetByName("Preload").IsLoaded()) return inner;
    if (m_step == Step::Watch) {
        for (const Window& window : kWindows) {
            if (!TapIfUsable(window.toggle)) continue;
            m_window = &window;
            m_step = Step::WaitForOk;
            return m_taps.Poll();
        }
        return inner;
    }
    // OK is usable once the switch is on; a switch still off after its slide is tapped again.
    if (TapIfUsable(m_window->ok)) {
        m_okHeld = true;
        return m_taps.Poll();
    }
    if (SwitchOff(m_window->toggle) && TapIfUsable(m_window->toggle)) return m_taps.Poll();
    return inner;
}

}  // namespace skillet
