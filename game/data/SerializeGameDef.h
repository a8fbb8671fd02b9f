#pragma once
// SerializeGameDef: the game definitions set in the scene data of the persistent scene
// "GameWorld" (frame rate, first scene, fade time, starting volumes, privacy policy version,
// and whether the stages are played in the order of the stage table). The code never writes them; each is read through
// a static property that reads the singleton's field. Reading one while no SerializeGameDef is loaded gives a zero
// value (an empty name) and one error line.

#include "framework/SingletonBehaviour.h"

#include <cstdint>
#include <string>

namespace engine {
class ComponentRegistry;
}

namespace Game {

void RegisterGameComponents(engine::ComponentRegistry& registry);

class SerializeGameDef final : public TavikLib::SingletonBehaviour<SerializeGameDef> {
public:
    SerializeGameDef() : SingletonBehaviour(FrameHooks::None) {}
    SerializeGameDef(const SerializeGameDef&) = default;

    static int32_t TargetFrameRate();
    static std::string FirstSceneName();
    static float ScreenFadeTime();
    static float DefaultBgmVolume();
    static float DefaultSeVolume();
    static int32_t PrivacyPolicyVersion();
    // Off (the default): every run builds stage 0. On: each goal moves on to the next row of the
    // stage table, and past the last row the stages go round from the row whose stageId is
    // ProgressionLoopRow (see RunGameManager::StageId).
    static bool StageProgression();
    static int32_t ProgressionLoopRow();

private:
    friend void RegisterGameComponents(engine::ComponentRegistry& registry);

    // Returns the loaded instance, or null after an error line naming the definition.
    static const SerializeGameDef* Loaded(const char* property);

    // Set from the scene-data fields "_TargetFrameRate", "_FirstSceneName", ... (registered in
    // RegisterGameComponents); the comments give the description shown to the scene author.
    int32_t m_targetFrameRate = 0;       // "FPS"
    std::string m_firstSceneName;        // "初回起動シーン名"
    float m_screenFadeTime = 0.0f;       // "画面フェード時間" (seconds)
    float m_defaultBgmVolume = 0.0f;     // "初期BGM音量"
    float m_defaultSeVolume = 0.0f;      // "初期SE音量"
    int32_t m_privacyPolicyVersion = 0;  // "プラポリバージョン"
    bool m_stageProgression = false;     // "ステージを順番に進める" (play the rows in order)
    int32_t m_progressionLoopRow = 0;    // "最終ステージ後に戻るステージID" (stageId to go round from)
};

}  // namespace Game
