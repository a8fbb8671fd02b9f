/*
 * Stands between the game and an output that may not exist yet. Settle turns the pending opening
 * into a real or a silent output, once, and hands it the stored master volume and pause; from then
 * on the calls are forwarded to that output. Before that, only Play and the destructor settle by
 * themselves, while the other calls return at once.
 */
#include "platform/sdl/PendingAudioBackend.h"

#include "engine/core/Log.h"
#include "platform/headless/SilentAudioBackend.h"

namespace platform {

PendingAudioBackend::PendingAudioBackend(SdlAudioBackend::Opening opening, int channels, engine::VoiceLimits limits)
    : m_opening(std::move(opening)), m_channels(channels), m_limits(limits) {}

PendingAudioBackend::~PendingAudioBackend() {
    // A device that opened after all is closed by its backend.
    Settle();
}

engine::AudioBackend& PendingAudioBackend::Settle() {
    // Past this line m_opening still holds its value: it is emptied only below, where m_output is
    // then always set.
    if (m_output) return *m_output;
    std::string reason;
    auto device = SdlAudioBackend::Finish(std::move(*m_opening), m_channels, &reason, m_limits);
    m_opening.reset();
    if (device) {
        // Taken before the move empties the pointer; m_output owns the device, and m_device stays
        // null with the silent output.
        m_device = device.get();
        m_output = std::move(device);
    } else {
        engine::Log::Info("[SdlPlatform] no sound device ({0}); the game plays silently", reason);
        m_output = std::make_unique<SilentAudioBackend>(size_t(m_channels), m_limits);
    }
    // Both are handed on before Settle returns, so the first voice starts under the volume and
    // pause set while waiting.
    m_output->SetMasterVolume(m_masterVolume);
    if (m_pausedAll) m_output->PauseAll();
    return *m_output;
}

engine::VoiceId PendingAudioBackend::Play(std::shared_ptr<const engine::AudioClip> clip,
                                          const engine::VoiceParams& params) {
    return Settle().Play(std::move(clip), params);
}

void PendingAudioBackend::Stop(engine::VoiceId voice) {
    if (m_output) m_output->Stop(voice);
}

void PendingAudioBackend::StopAll() {
    if (m_output) m_output->StopAll();
}

void PendingAudioBackend::SetVolume(engine::VoiceId voice, float volume) {
    if (m_output) m_output->SetVolume(voice, volume);
}

void PendingAudioBackend::Pause(engine::VoiceId voice) {
    if (m_output) m_output->Pause(voice);
}

void PendingAudioBackend::Resume(engine::VoiceId voice) {
    if (m_output) m_output->Resume(voice);
}

void PendingAudioBackend::PauseAll() {
    // Recorded even when an output exists, but read only in Settle.
    m_pausedAll = true;
    if (m_output) m_output->PauseAll();
}

void PendingAudioBackend::ResumeAll() {
    m_pausedAll = false;
    if (m_output) m_output->ResumeAll();
}

void PendingAudioBackend::SetMasterVolume(float volume) {
    m_masterVolume = volume;
    if (m_output) m_output->SetMasterVolume(volume);
}

engine::VoiceState PendingAudioBackend::State(engine::VoiceId voice) const {
    return m_output ? m_output->State(voice) : engine::VoiceState::Stopped;
}

double PendingAudioBackend::Position(engine::VoiceId voice) const {
    return m_output ? m_output->Position(voice) : 0.0;
}

void PendingAudioBackend::Advance(int64_t ticks) {
    // Ticks that come before the output exists are dropped, not made up later.
    if (m_output) m_output->Advance(ticks);
}

}  // namespace platform
