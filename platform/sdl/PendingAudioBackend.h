#pragma once
// PendingAudioBackend: the sound output while the device is still opening on its thread (see
// SdlAudioBackend::StartOpening), so the game starts without waiting for it. The first Play
// waits for the device, as does Settle(); before that no voice exists, so the voice calls
// answer as for an unknown voice, and the master volume and the pause of everything are kept
// and handed on. Where no device opens, the silent backend takes its place (one info line).

#include "engine/ports/AudioBackend.h"
#include "platform/sdl/SdlAudioBackend.h"

#include <memory>
#include <optional>

namespace platform {

class PendingAudioBackend final : public engine::AudioBackend {
public:
    PendingAudioBackend(SdlAudioBackend::Opening opening, int channels, engine::VoiceLimits limits = {});
    ~PendingAudioBackend() override;

    // Waits for the device now; the output that plays from here on.
    engine::AudioBackend& Settle();
    bool settled() const { return m_output != nullptr; }
    // The SDL_mixer output, when the device opened (after Settle).
    SdlAudioBackend* device() const { return m_device; }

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

private:
    std::optional<SdlAudioBackend::Opening> m_opening;
    int m_channels;
    engine::VoiceLimits m_limits;
    std::unique_ptr<engine::AudioBackend> m_output;
    SdlAudioBackend* m_device = nullptr;
    float m_masterVolume = 1.0f;
    bool m_pausedAll = false;
};

}  // namespace platform
