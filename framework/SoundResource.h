#pragma once
// Sounds of the SoundManager: one music track (SoundBGM) or one effect (SoundSE), each loaded
// once by address through the asset loader and then kept under its file name.
//
// BaseSoundResource does the load: LoadAsync(address) logs, asks the loader for the clip and,
// on completion, logs the outcome and hands the clip to the subclass. A sound that failed to
// load stays registered and unloaded. Delete() forgets a pending load, so a completion that
// arrives later changes nothing and the sound does not stay "loading" for ever.
//
// SoundBGM is a small state machine (None, Play, Pause, Stop) stepped once a frame by the
// manager: Play fades its own audio source in, Stop fades it out and stops it. Fades run on
// scaled game time, counted in engine ticks so that frame times add up exactly. Orders given
// before the clip has loaded are kept as a play order (Play) or cancel it (Pause, Stop).
//
// SoundSE plays its clip as a one-shot on the manager's shared effect source; a play before the
// clip has loaded plays it once as soon as it arrives.
//
// Sounds are held by shared_ptr (the manager's lists): a load's completion reaches its sound
// through a weak reference, so a sound that is gone by then is simply skipped. Main thread only.

#include "engine/assets/AssetHandle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace TavikLib {

// The log lines of one kind of sound ({0}: the address for the first two, else the name).
struct SoundLogTexts {
    const char* alreadyLoaded;
    const char* begin;
    const char* failed;
    const char* complete;
};

class BaseSoundResource : public std::enable_shared_from_this<BaseSoundResource> {
public:
    static constexpr float VolumeMin = 0.0f;
    static constexpr float VolumeMax = 1.0f;

    virtual ~BaseSoundResource() = default;
    BaseSoundResource(const BaseSoundResource&) = delete;
    BaseSoundResource& operator=(const BaseSoundResource&) = delete;

    // The file name (no folder, no extension): the sound's key in the manager.
    const std::string& MusicName() const { return musicName; }
    bool IsLoading() const { return isLoading; }
    // The clip is loaded and attached.
    bool IsBuild() const { return isBuild; }

    // Starts loading the clip at `path` (an asset address); completes on a later frame.
    void LoadAsync(const std::string& path);

protected:
    using Texts = SoundLogTexts;

    BaseSoundResource(std::string name, const Texts& texts) : musicName(std::move(name)), m_texts(&texts) {}

    // The clip has loaded: attach it and run what was ordered meanwhile.
    virtual void OnBuild(std::shared_ptr<const engine::AudioClip> clip) = 0;
    // Forgets the clip, the name and any pending load.
    void DeleteBase();

    std::string musicName;
    bool isLoading = false;
    bool isBuild = false;

private:
    void OnLoadComplete(const engine::AssetHandle<engine::AudioClip>& handle, uint64_t generation);

    const Texts* m_texts;
    engine::AssetHandle<engine::AudioClip> m_loadHandle;  // keeps the clip held by the loader
    uint64_t m_loadGeneration = 0;                        // grows with each load and Delete
};

class SoundBGM final : public BaseSoundResource {
public:
    enum class State { None = 0, Play = 1, Pause = 2, Stop = 3 };

    // Makes the track's scene object (named `name`, with its own audio source) under `root`.
    SoundBGM(std::string name, engine::GameObject& root);

    // Fade-in over `fadeTime` seconds (0 or less: none); nothing while playing.
    void Play(float fadeTime);
    // Stops the source (a later play starts the clip from its beginning).
    void Pause();
    // Fade-out over `fadeTime` seconds, then the source stops; nothing while stopping.
    void Stop(float fadeTime);
    // Destroys the scene object and forgets the clip; the track keeps an empty name.
    void Delete();
    // The base volume, heard from the next Update.
    void SetVolume(float vol) { volume = vol; }
    // A looping track's voice loops in the backend, running from the clip's last sample into its
    // first; otherwise (the default) an ended clip is started again by the next Update. From the
    // next start of the voice.
    void SetLoop(bool loop);
    // One frame of the state machine (only once the clip is loaded).
    void Update();

    State state() const { return m_state; }
    bool IsStateNone() const { return m_state == State::None; }
    bool IsStatePlay() const { return m_state == State::Play; }
    bool IsStatePause() const { return m_state == State::Pause; }
    bool IsStateStop() const { return m_state == State::Stop; }
    float Volume() const { return volume; }
    float FadeInTime() const { return fadeInTime; }
    float FadeOutTime() const { return fadeOutTime; }
    // The fade clock in seconds.
    float FadeDeltaTime() const;
    bool IsPlayOrder() const { return isPlayOrder; }
    engine::GameObject* SoundObj() const { return soundObj.Get(); }
    engine::AudioSource* AudioSourceOf() const { return audioSource.Get(); }

private:
    void OnBuild(std::shared_ptr<const engine::AudioClip> clip) override;
    // Advances the fade clock by the scaled frame time, up to `length` seconds; the fraction done.
    float AdvanceFade(float length);

    engine::Ref<engine::GameObject> soundObj;
    engine::Ref<engine::AudioSource> audioSource;
    State m_state = State::None;
    float fadeInTime = 0.0f;
    float fadeOutTime = 0.0f;
    int64_t fadeDeltaTicks = 0;
    float volume = 1.0f;
    bool isPlayOrder = false;
};

class SoundSE final : public BaseSoundResource {
public:
    // An effect that plays through `source`, the manager's shared effect source.
    SoundSE(std::string name, engine::AudioSource* source);

    // Plays the clip once (overlapping what already sounds), or as soon as it has loaded.
    void Play();
    // Forgets the name and the clip (and ends its loop).
    void Delete();

    // The effect as a loop shared by its holders: the first hold starts it (as soon as it has
    // loaded), the last release ends it; StopLoop ends it whoever holds it.
    void HoldLoop();
    void ReleaseLoop();
    void StopLoop();
    int LoopHolders() const { return loopHolders; }
    bool IsLooping() const { return loopHandle != 0; }

    const std::shared_ptr<const engine::AudioClip>& AudioClipOf() const { return audioClip; }
    bool IsPlayOrder() const { return isPlayOrder; }

private:
    void OnBuild(std::shared_ptr<const engine::AudioClip> clip) override;
    void StartLoop();
    void EndLoop();

    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<const engine::AudioClip> audioClip;
    bool isPlayOrder = false;
    int loopHolders = 0;
    uint64_t loopHandle = 0;  // the shared source's loop
};

}  // namespace TavikLib
