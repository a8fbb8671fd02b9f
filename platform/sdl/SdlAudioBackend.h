#pragma once
// SdlAudioBackend: the sound output on SDL_mixer. Each voice plays on a mixer channel; clips
// are decoded once into a chunk (SDL_mixer reads the wav and mp3 bytes as loaded; clips made in
// code are wrapped as wav) and the chunk is freed once the clip is gone. A voice's position is
// kept from the frame times it is given while it plays, as the mixer cannot tell it.
//
// Open() fails where there is no sound device or no SDL_mixer; the caller then keeps the silent
// backend. Opening the device can take a tenth of a second (ALSA reads its whole configuration
// before it finds there is no card), so StartOpening() starts SDL's audio, loads SDL_mixer (see
// MixerLibrary.h) and opens the device on a thread of its own, and the caller does other work
// (the window) until Finish().

#include "engine/audio/AudioBackend.h"

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace platform {

struct MixerApi;

class SdlAudioBackend final : public engine::AudioBackend {
public:
    // Opens the default output with `channels` mixer channels; null, and the reason in *error,
    // when no device can be opened.
    static std::unique_ptr<SdlAudioBackend> Open(int channels, std::string* error);
    // What the opening thread leaves: the failure's reason, if any, and how far it came.
    struct Opened {
        std::optional<std::string> failure;
        bool subsystemStarted = false;  // SDL's audio, to be stopped again on a failure
        const MixerApi* mixer = nullptr;
    };
    struct Opening {
        std::future<Opened> device;
    };
    // Starts SDL's audio and opens the device on another thread. Set SDL's hints first: the
    // thread reads them. Until Finish(), the caller starts or stops no SDL subsystem.
    static Opening StartOpening();
    // Waits for the device; the backend, or null and the reason in *error.
    static std::unique_ptr<SdlAudioBackend> Finish(Opening opening, int channels, std::string* error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    engine::VoiceId Play(std::shared_ptr<const engine::AudioClip> clip, const engine::VoiceParams& params) override;
    void Stop(engine::VoiceId voice) override;
    void StopAll() override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    void Pause(engine::VoiceId voice) override;
    void Resume(engine::VoiceId voice) override;
    void PauseAll() override;
    void ResumeAll() override;
    void SetMasterVolume(float volume) override;
    engine::VoiceState State(engine::VoiceId voice) const override;
    double Position(engine::VoiceId voice) const override;
    void Advance(int64_t ticks) override;

    // "dummy 44100 Hz, 2 channels".
    const std::string& description() const { return m_description; }

private:
    struct Voice {
        engine::VoiceId id = engine::kNoVoice;
        int channel = -1;
        std::shared_ptr<const engine::AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
        int64_t position = 0;  // ticks
    };
    struct ChunkEntry {
        std::weak_ptr<const engine::AudioClip> clip;
        Mix_Chunk* chunk = nullptr;  // null: the clip cannot be decoded
    };

    explicit SdlAudioBackend(const MixerApi& mix) : m_mix(mix) {}
    Mix_Chunk* ChunkFor(const std::shared_ptr<const engine::AudioClip>& clip);
    Voice* Find(engine::VoiceId voice);
    const Voice* Find(engine::VoiceId voice) const;
    bool IsLive(const Voice& v) const;
    void ApplyVolume(const Voice& v) const;
    void ApplyPause(const Voice& v) const;
    void DropFinished();

    const MixerApi& m_mix;
    std::vector<Voice> m_voices;
    std::unordered_map<const engine::AudioClip*, ChunkEntry> m_chunks;
    engine::VoiceId m_nextId = 1;
    float m_masterVolume = 1.0f;
    bool m_pausedAll = false;
    std::string m_description;
};

}  // namespace platform
