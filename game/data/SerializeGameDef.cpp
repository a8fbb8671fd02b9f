/*
 * Answers each static property from the loaded singleton. A getter asks Loaded for the instance,
 * giving its own name for the log, then returns the field or, on null, a zero value. Callers need
 * no null test, but the value alone does not tell a missing instance from a field set to zero.
 */
#include "game/data/SerializeGameDef.h"

#include "engine/core/Log.h"

namespace Game {

// Logs on each failed read; a caller that can do without the definitions tests Instance() first,
// as MainGameSceneController does.
const SerializeGameDef* SerializeGameDef::Loaded(const char* property) {
    const SerializeGameDef* def = Instance();
    if (!def) engine::Log::Error("[SerializeGameDef] {0} was read while no SerializeGameDef is loaded", property);
    return def;
}

int32_t SerializeGameDef::TargetFrameRate() {
    const SerializeGameDef* def = Loaded("TargetFrameRate");
    return def ? def->m_targetFrameRate : 0;
}

std::string SerializeGameDef::FirstSceneName() {
    const SerializeGameDef* def = Loaded("FirstSceneName");
    // Returned by value, so the caller's name does not depend on the singleton staying loaded.
    return def ? def->m_firstSceneName : std::string();
}

float SerializeGameDef::ScreenFadeTime() {
    const SerializeGameDef* def = Loaded("ScreenFadeTime");
    return def ? def->m_screenFadeTime : 0.0f;
}

float SerializeGameDef::DefaultBgmVolume() {
    const SerializeGameDef* def = Loaded("DefaultBgmVolume");
    return def ? def->m_defaultBgmVolume : 0.0f;
}

float SerializeGameDef::DefaultSeVolume() {
    const SerializeGameDef* def = Loaded("DefaultSeVolume");
    return def ? def->m_defaultSeVolume : 0.0f;
}

int32_t SerializeGameDef::PrivacyPolicyVersion() {
    const SerializeGameDef* def = Loaded("PrivacyPolicyVersion");
    return def ? def->m_privacyPolicyVersion : 0;
}

bool SerializeGameDef::StageProgression() {
    const SerializeGameDef* def = Loaded("StageProgression");
    return def && def->m_stageProgression;
}

int32_t SerializeGameDef::ProgressionLoopRow() {
    const SerializeGameDef* def = Loaded("ProgressionLoopRow");
    return def ? def->m_progressionLoopRow : 0;
}

}  // namespace Game
