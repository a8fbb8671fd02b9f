#pragma once
// SdlAudioBackend: the sound output. SDL_mixer opens the device and decodes each clip once into
// the device's format (it reads the wav and mp3 bytes as loaded; clips made in code are wrapped as
// wav); our VoiceMixer mixes the voices in SDL_mixer's music hook. Effect voices follow the
// VoiceLimits. A voice's position is kept from the frame times it is given while it plays, so it
// reads the same as in a headless run.
//
// With SKILLET_AUDIO_LOG=1 in the environment every started voice logs one line with the mixer's
// sample counter, "[SdlAudioBackend] play Pop_3 at sample 123456" (and "stop ..." for a voice
// stopped by a call), so a capture of the output (SDL's disk driver) can be lined up with them.
//
// Open() fails where there is no sound device or no SDL_mixer; the caller then keeps the silent
// backend. Opening the device can take a tenth of a second (ALSA reads its whole configuration
// before it finds there is no card), so StartOpening() starts SDL's audio, loads SDL_mixer (see
// MixerLibrary.h) and opens the device on a thread of its own, and the caller does other work
// (the window) until Finish(). The web has no threads: there Finish() opens it.

#include "engine/audio/VoiceLimiter.h"
#include "engine/ports/AudioBackend.h"
#include "platform/sdl/VoiceMixer.h"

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
    // Opens the default output with room for `channels` voices; null, and the reason in *error,
    // when no device can be opened.
    static std::unique_ptr<SdlAudioBackend> Open(int channels, std::string* error, engine::VoiceLimits limits = {});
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
    static std::unique_ptr<SdlAudioBackend> Finish(Opening opening, int channels, std::string* error,
                                                   engine::VoiceLimits limits = {});
    // Frames of one device buffer.
    static constexpr int kBufferFrames = 1024;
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
    const VoiceMixer& mixer() const { return *m_mixer; }

private:
    struct Voice {
        engine::VoiceId id = engine::kNoVoice;
        std::shared_ptr<const engine::AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
        int64_t position = 0;  // ticks
    };
    struct Decoded {
        std::weak_ptr<const engine::AudioClip> clip;
        MixSamples samples;  // null: the clip cannot be decoded
    };

    SdlAudioBackend(const MixerApi& mix, int outChannels, size_t maxVoices, engine::VoiceLimits limits);
    MixSamples SamplesFor(const std::shared_ptr<const engine::AudioClip>& clip);
    Voice* Find(engine::VoiceId voice);
    const Voice* Find(engine::VoiceId voice) const;
    bool IsLive(const Voice& v) const;
    float Gain(const Voice& v) const;
    void DropFinished();

    const MixerApi& m_mix;
    std::unique_ptr<VoiceMixer> m_mixer;  // the device thread reads it through the hook
    size_t m_maxVoices;
    engine::VoiceLimiter m_limiter;
    std::vector<Voice> m_voices;
    std::unordered_map<const engine::AudioClip*, Decoded> m_decoded;
    engine::VoiceId m_nextId = 1;
    float m_masterVolume = 1.0f;
    bool m_pausedAll = false;
    bool m_logPlays = false;
    std::string m_description;
};

}  // namespace platform
