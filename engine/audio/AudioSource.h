#pragma once
// AudioSource: a component that plays clips through the world's AudioSystem.
//   - One main voice: Play (from the start; a playing clip restarts), Stop, Pause / UnPause
//     (holding the position), IsPlaying, time.
//   - One-shots: PlayOneShot(clip, volumeScale) starts an extra voice each call; they overlap,
//     follow the source's volume, pause with the source and finish on their own (Stop leaves
//     them alone). Disabling or destroying the source ends every voice.
//   - Loops: PlayLoop(clip, volumeScale) starts an extra looping voice and gives its handle;
//     StopLoop(handle) ends it. Otherwise a loop is a one-shot that never finishes.
// Volume is clamped to 0..1; a one-shot is heard at volume x volumeScale, clamped to 0..1.
// The voice group (effect, the default, or music) says whether the backend's effect limit counts
// the source's voices.
// loop and a new clip apply at the next Play (a new clip stops the current main voice).
// Playing needs an active, enabled source; a refused order logs one warning.

#include "engine/core/Behaviour.h"
#include "engine/core/RuntimeState.h"
#include "engine/ports/AudioBackend.h"

#include <memory>
#include <vector>

namespace engine {

class ComponentRegistry;

class AudioSource final : public Behaviour {
public:
    // A copy has the settings (clip, volume, loop, playOnAwake), never the voices.
    AudioSource() : Behaviour(FrameHooks::None) {}
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return m_clip; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    // Play the clip each time the source becomes active and enabled.
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
    VoiceGroup group() const { return m_group; }
    void SetGroup(VoiceGroup group) { m_group = group; }

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // A handle for StopLoop; 0 when refused (as PlayOneShot would be).
    uint64_t PlayLoop(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Ends the loop; an unknown or spent handle is ignored.
    void StopLoop(uint64_t handle);
    // Ends every one-shot and loop; the main voice plays on.
    void StopShots();

    // The main voice is sounding: false once a non-looping clip has ended, after Stop and while
    // this source is paused. A global pause (AudioSystem::SetPaused) does not change it.
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the main voice's clip (within the current loop); 0 without a main voice.
    double time() const;
    // One-shots still sounding or paused.
    size_t oneShotCount() const;

    std::unique_ptr<Component> Clone() const override { return CloneAs<AudioSource>(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend void RegisterAudioComponents(ComponentRegistry& registry);

    struct Voice {
        VoiceId id = kNoVoice;
        uint32_t epoch = 0;
        float scale = 1.0f;
        uint64_t loopHandle = 0;  // PlayLoop's handle; 0 for a one-shot
    };
    // The backend that holds `voice`, or null once it is gone (no system, another backend).
    static AudioBackend* BackendOf(const Voice& voice);
    static VoiceState StateOf(const Voice& voice);
    static void StopVoice(Voice& voice);
    bool CanPlay(const char* order) const;
    Voice StartVoice(std::shared_ptr<const AudioClip> clip, float volume, bool loop, float scale);
    // PlayOneShot and PlayLoop: the new voice's place in the shots, or null when refused.
    Voice* StartShot(const char* order, std::shared_ptr<const AudioClip> clip, float volumeScale, bool loop);
    void StopAllVoices();

    std::shared_ptr<const AudioClip> m_clip;
    float m_volume = 1.0f;
    bool m_loop = false;
    bool m_playOnAwake = false;
    VoiceGroup m_group = VoiceGroup::Effect;

    struct Runtime {
        bool paused = false;
        Voice main;
        std::vector<Voice> shots;
        uint64_t nextLoopHandle = 1;
    };
    RuntimeState<Runtime> m_run;
};

}  // namespace engine
