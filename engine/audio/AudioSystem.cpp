#include "engine/audio/AudioSystem.h"

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem() : m_backend(std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() {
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
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    m_backend->StopAll();
    m_backend = std::move(backend);
    ++m_epoch;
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
