/*
 * Holds one backend pointer that is set from construction on, so Step and the setters use it
 * without a null check. The constructor and SetBackend both go through Install, which gives the
 * incoming backend the stored volume and pause state. The setters store a value before passing it
 * on, so a later Install can repeat it.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// No sound device: every play is refused, so every voice reads as stopped.
class AbsentAudioBackend final : public AudioBackend {
public:
    VoiceId Play(std::shared_ptr<const AudioClip>, const VoiceParams&) override { return kNoVoice; }
    void Stop(VoiceId) override {}
    void StopAll() override {}
    void SetVolume(VoiceId, float) override {}
    void Pause(VoiceId) override {}
    void Resume(VoiceId) override {}
    void PauseAll() override {}
    void ResumeAll() override {}
    void SetMasterVolume(float) override {}
    VoiceState State(VoiceId) const override { return VoiceState::Stopped; }
    double Position(VoiceId) const override { return 0.0; }
    void Advance(int64_t) override {}
};

}  // namespace

AudioSystem::AudioSystem() {
    Install(PlatformBackend());
}

// The fallback is static and stateless, so one instance can serve each system that finds no world
// or no platform audio.
AudioBackend* AudioSystem::PlatformBackend() {
    static AbsentAudioBackend absent;
    World* world = World::Current();
    AudioBackend* backend = world ? world->platform().audio : nullptr;
    return backend ? backend : &absent;
}

AudioSystem::~AudioSystem() {
    // The platform backend is not owned here, so dropping the pointer alone would not end its
    // voices.
    if (m_backend) m_backend->StopAll();
}

AudioSystem* AudioSystem::Get() {
    World* world = World::Current();
    return world ? &world->GetSystem<AudioSystem>() : nullptr;
}

AudioSystem* AudioSystem::Find() {
    World* world = World::Current();
    return world ? world->FindSystem<AudioSystem>() : nullptr;
}

void AudioSystem::Step(World&) {
    m_backend->Advance(Time::unscaledDeltaTicks());
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Must come before the assignment to m_owned, which destroys a previously owned backend and
    // leaves m_backend dangling until Install.
    m_backend->StopAll();
    m_owned = std::move(backend);
    Install(m_owned ? m_owned.get() : PlatformBackend());
    // Ids of the old and new backend may coincide; the epoch tells them apart.
    ++m_epoch;
}

// The listener's settings hold for every backend, also one a previous world left paused.
void AudioSystem::Install(AudioBackend* backend) {
    m_backend = backend;
    m_backend->SetMasterVolume(m_masterVolume);
    if (m_paused)
        m_backend->PauseAll();
    else
        m_backend->ResumeAll();
}

void AudioSystem::SetMasterVolume(float volume) {
    m_masterVolume = ClampVolume(volume);
    m_backend->SetMasterVolume(m_masterVolume);
}

void AudioSystem::SetPaused(bool paused) {
    m_paused = paused;
    if (paused)
        m_backend->PauseAll();
    else
        m_backend->ResumeAll();
}

}  // namespace engine
