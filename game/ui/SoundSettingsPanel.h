#pragma once
// SoundSettingsPanel: the "Sound" and "Vibration" switches of the settings window, beside the
// opt-out and apart from it. Each time the panel shows, the switches take the player's settings;
// a switch the player changes is stored at once in the settings file and heard at once (sound off
// silences the effects and the tune). The user data is never touched.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
}

namespace Game {

class SlideToggle;

class SoundSettingsPanel : public engine::Behaviour {
public:
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<SoundSettingsPanel>(); }

    SlideToggle* soundToggle() const { return m_soundToggle.Get(); }
    SlideToggle* vibrationToggle() const { return m_vibrationToggle.Get(); }

    // The two switches (scene data sets them; for tests).
    void SetToggles(SlideToggle* sound, SlideToggle* vibration) {
        m_soundToggle = sound;
        m_vibrationToggle = vibration;
    }
    // Shows the stored settings on the switches (without sliding).
    void ShowSettings();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    friend void RegisterUiGameComponents(engine::ComponentRegistry& registry);
    void OnChanged();

    engine::Ref<SlideToggle> m_soundToggle;      // "_SoundToggle"
    engine::Ref<SlideToggle> m_vibrationToggle;  // "_VibrationToggle"
};

}  // namespace Game
