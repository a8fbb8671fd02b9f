/*
 * Carries two flags between the stored settings and two switches. OnEnable pushes the settings
 * into the switches; a player's change comes back through either switch's listener into OnChanged,
 * which stores, saves and applies it. Showing goes through SetEnable, which calls no listener, so
 * it never leads to a save.
 */
#include "game/ui/SoundSettingsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "game/data/GameSettings.h"
#include "game/data/SettingsFile.h"
#include "game/play/GameFeel.h"
#include "game/ui/SlideToggle.h"

namespace Game {

void SoundSettingsPanel::Awake() {
    if (!m_soundToggle || !m_vibrationToggle)
        engine::Log::Error("[SoundSettingsPanel] {0}: _SoundToggle or _VibrationToggle is not set",
                           engine::ObjectPath(gameObject()));
    engine::Ref<SoundSettingsPanel> self(this);
    for (SlideToggle* toggle : {m_soundToggle.Get(), m_vibrationToggle.Get()})
        if (toggle)
            toggle->OnChangeValueListener += [self] {
                if (self) self->OnChanged();
            };
}

void SoundSettingsPanel::OnEnable() {
    ShowSettings();
}

void SoundSettingsPanel::ShowSettings() {
    const GameSettingsInfo& info = GameSettings::Get();
    if (SlideToggle* sound = m_soundToggle.Get()) {
        sound->SetEnable(info.sound);
        // SetEnable leaves the knob where it is, so it has to be placed separately.
        sound->ExecMoveAnime(info.sound, true);
    }
    if (SlideToggle* vibration = m_vibrationToggle.Get()) {
        vibration->SetEnable(info.vibration);
        vibration->ExecMoveAnime(info.vibration, true);
    }
}

void SoundSettingsPanel::OnChanged() {
    // Starts from a copy of the stored settings, so a value whose switch is not set keeps what was
    // stored.
    GameSettingsInfo info = GameSettings::Get();
    if (const SlideToggle* sound = m_soundToggle.Get()) info.sound = sound->IsEnable();
    if (const SlideToggle* vibration = m_vibrationToggle.Get()) info.vibration = vibration->IsEnable();
    // Nothing changed, so the file is not written again.
    if (info == GameSettings::Get()) return;
    GameSettings::Set(info);
    SettingsFile::Save();
    GameFeel::ApplySettings();
}

}  // namespace Game
