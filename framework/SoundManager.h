#pragma once
// SoundManager: background music tracks (BGM) with fade-in and fade-out, and one-shot sound
// effects (SE). A sound is loaded on demand by address "<folder>/<name>.<ext>" (music "mp3",
// effects "wav" when loaded by a play) and then kept for the rest of the run under its name.
//
//   SoundManager::PlayBGM("Title", 2.0f);   // loads Sounds/BGM/Title.mp3, fades in over 2 s
//   SoundManager::PlaySE("Tap");            // loads Sounds/SE/Tap.wav, plays it once loaded
//   SoundManager::StopBGM(1.0f);
//
// At most one track is current; the track the last StopBGM sent into its fade-out is stepped
// as well until the next StopBGM deletes it. Each track has its own scene object and audio
// source under the child "RootSoundObj"; every effect plays through one shared source on the
// manager's own object, so the effect volume is one setting for all of them. Starting a track
// neither stops nor fades the previous one (the fade-out time of PlayBGM has no effect).
//
// The two folders come from the scene data ("_BgmResourcePath", "_SeResourcePath"). The
// static operations act on the singleton instance and forward to the Do... operations; without
// an instance they log one error line and do nothing. Main thread only.

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/SingletonBehaviour.h"
#include "framework/SoundResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace TavikLib {

void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

using SeLoopHandle = uint32_t;

class SoundManager : public SingletonBehaviour<SoundManager> {
public:
    static constexpr const char* RootSoundObjName = "RootSoundObj";

    SoundManager() = default;
    SoundManager(const SoundManager&) = delete;

    // --- static operations (on the instance) ---

    static void LoadBGM(const std::string& fileName, const std::string& fileExtension);
    // Makes the track current and plays it (loading "<name>.mp3" first when unregistered).
    static void PlayBGM(const std::string& fileName, float fadeInTime = 0.0f, float fadeOutTime = 0.0f);
    static void PauseBGM();
    // Plays the current track again from its beginning, without fade, unless it is playing.
    static void ResumeBGM();
    static void StopBGM(float fadeOutTime = 0.0f);
    // The music volume; also the base volume of the current track.
    static void SetVolumeBGM(float vol);
    // Makes a registered track loop seamlessly (see SoundBGM::SetLoop); nothing for an unknown name.
    static void SetLoopBGM(const std::string& fileName, bool loop);
    // A current track exists and has that name, whatever its state.
    static bool IsPlayBGM(const std::string& fileName);
    // The registered effect (the one already registered when the name is taken); null without
    // an instance.
    static SoundSE* LoadSE(const std::string& fileName, const std::string& fileExtension);
    // Plays an effect (loading "<name>.wav" first when unregistered).
    static void PlaySE(const std::string& fileName);
    // The effect volume: the shared effect source's volume.
    static void SetVolumeSE(float vol);

    // A looping effect (loading "<name>.wav" first when unregistered), held until StopLoopSE of
    // the handle. Holders of one name share one voice: it sounds while any of them holds it.
    // 0 without an instance.
    static SeLoopHandle PlayLoopSE(const std::string& fileName);
    // Releases the handle; an unknown or spent handle is ignored.
    static void StopLoopSE(SeLoopHandle handle);
    // Ends every effect at once: the loops (their handles are spent) and the sounding one-shots.
    static void StopAllSE();
    // "<baseName>_<step>" with step clamped to 1..count: pre-rendered variants of one effect
    // ("Pop_1" ... "Pop_8"), e.g. one step higher per cup in the chain.
    static std::string VariantName(const std::string& baseName, int step, int count);

    // --- instance operations ---

    SoundBGM* DoLoadBGM(const std::string& fileName, const std::string& fileExtension);
    void DoPlayBGM(const std::string& fileName, float fadeInTime, float fadeOutTime);
    void DoPauseBGM();
    void DoResumeBGM();
    void DoStopBGM(float fadeOutTime);
    void DoSetVolumeBGM(float vol);
    bool DoIsPlayBGM(const std::string& fileName) const;
    SoundSE* DoLoadSE(const std::string& fileName, const std::string& fileExtension);
    void DoPlaySE(const std::string& fileName);
    void DoSetVolumeSE(float vol);
    SeLoopHandle DoPlayLoopSE(const std::string& fileName);
    void DoStopLoopSE(SeLoopHandle handle);
    void DoStopAllSE();

    // Some registered track or effect is still loading.
    bool IsLoading() const;
    bool IsExistBGM(const std::string& fileName) const;
    bool IsExistSE(const std::string& fileName) const;
    void SetBgmResourcePath(std::string path) { m_bgmResourcePath = std::move(path); }
    void SetSeResourcePath(std::string path) { m_seResourcePath = std::move(path); }
    const std::string& BgmResourcePath() const { return m_bgmResourcePath; }
    const std::string& SeResourcePath() const { return m_seResourcePath; }
    float VolumeBGM() const { return volumeBgm; }
    float VolumeSE() const { return volumeSe; }

    // --- inspection ---

    SoundBGM* FindBGM(const std::string& fileName) const;
    SoundSE* FindSE(const std::string& fileName) const;
    SoundBGM* CurrentBgm() const { return currentBgm; }
    SoundBGM* FadeoutBgm() const { return fadeoutBgm; }
    // Every track / effect ever loaded, in load order (deleted tracks keep an empty name).
    const std::vector<std::shared_ptr<SoundBGM>>& SoundBgmList() const { return soundBgmList; }
    const std::vector<std::shared_ptr<SoundSE>>& SoundSeList() const { return soundSeList; }
    engine::GameObject* RootSoundObj() const { return rootSoundObj.Get(); }
    engine::AudioSource* SeAudioSource() const { return seAudioSource.Get(); }

protected:
    // Singleton check, then the lists, "RootSoundObj", the volumes and the shared effect source.
    void Awake() override;
    // Steps the current track and the fading-out one (a track that is both, once).
    void Update() override;

private:
    friend void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

    static std::string Address(const std::string& folder, const std::string& fileName, const std::string& extension);
    engine::GameObject& RootObject();

    // Scene data.
    std::string m_seResourcePath;   // "_SeResourcePath"
    std::string m_bgmResourcePath;  // "_BgmResourcePath"

    std::vector<std::shared_ptr<SoundBGM>> soundBgmList;
    std::vector<std::shared_ptr<SoundSE>> soundSeList;
    engine::Ref<engine::GameObject> rootSoundObj;
    engine::Ref<engine::AudioSource> seAudioSource;
    SoundBGM* currentBgm = nullptr;  // owned by soundBgmList
    SoundBGM* fadeoutBgm = nullptr;
    float volumeSe = 1.0f;
    float volumeBgm = 1.0f;
    std::vector<std::pair<SeLoopHandle, SoundSE*>> seLoops;  // held loops; effects owned by soundSeList
    SeLoopHandle nextSeLoop = 1;
};

}  // namespace TavikLib
