/*
 * Plays one main voice and a list of extra shots through the world's audio backend, keeping only
 * voice ids on this side. Each id is stored with the epoch of the backend that issued it, and
 * BackendOf checks that pair before a voice is touched, so ids from a replaced backend read as
 * stopped. The paused flag belongs to the source and covers the main voice and the shots together.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

AudioSource::~AudioSource() {
    StopAllVoices();
}

// Uses Find rather than Get so that stopping or querying a voice, even from the destructor, does
// not create an audio system.
AudioBackend* AudioSource::BackendOf(const Voice& voice) {
    if (voice.id == kNoVoice) return nullptr;
    AudioSystem* system = AudioSystem::Find();
    return system && system->epoch() == voice.epoch ? &system->backend() : nullptr;
}

VoiceState AudioSource::StateOf(const Voice& voice) {
    const AudioBackend* backend = BackendOf(voice);
    return backend ? backend->State(voice.id) : VoiceState::Stopped;
}

// Resetting the voice makes a second stop do nothing, so OnDisable, OnDestroy and the destructor
// can follow one another.
void AudioSource::StopVoice(Voice& voice) {
    if (AudioBackend* backend = BackendOf(voice)) backend->Stop(voice.id);
    voice = Voice{};
}

void AudioSource::StopAllVoices() {
    StopVoice(m_run->main);
    for (Voice& v : m_run->shots) StopVoice(v);
    m_run->shots.clear();
    m_run->paused = false;
}

bool AudioSource::CanPlay(const char* order) const {
    if (IsActiveAndEnabled()) return true;
    Log::Warn("[AudioSource] {0}: {1} on a disabled audio source", gameObject().name(), order);
    return false;
}

AudioSource::Voice AudioSource::StartVoice(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                                           float scale) {
    AudioSystem* system = AudioSystem::Get();
    if (!system) return {};
    // The name is copied now because the clip is moved into Play before the warning may need it.
    const std::string clipName = clip->name();
    const VoiceId id = system->backend().Play(
        std::move(clip), VoiceParams{.volume = ClampVolume(volume), .loop = loop, .group = m_group});
    if (id == kNoVoice) {
        Log::Warn("[AudioSource] {0}: no free voice for {1}", gameObject().name(), clipName);
        return {};
    }
    return Voice{.id = id, .epoch = system->epoch(), .scale = scale};
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again returns early and leaves the main voice playing.
    if (clip == m_clip) return;
    StopVoice(m_run->main);
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    m_volume = ClampVolume(volume);
    if (AudioBackend* backend = BackendOf(m_run->main)) backend->SetVolume(m_run->main.id, m_volume);
    // Shots are recomputed from their unclamped scale: with scale 1.5, volume 0.5 gives 0.75 and
    // volume 1 gives 1.5, clamped to 1.
    for (const Voice& v : m_run->shots)
        if (AudioBackend* backend = BackendOf(v)) backend->SetVolume(v.id, ClampVolume(m_volume * v.scale));
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!m_clip) {
        Log::Warn("[AudioSource] {0}: Play without a clip", gameObject().name());
        return;
    }
    // The old main voice is stopped first so that UnPause does not briefly resume it. Clearing the
    // pause also resumes the paused shots.
    StopVoice(m_run->main);
    if (m_run->paused) UnPause();
    m_run->main = StartVoice(m_clip, m_volume, m_loop, 1.0f);
}

void AudioSource::Stop() {
    StopVoice(m_run->main);
}

void AudioSource::Pause() {
    if (m_run->paused) return;
    m_run->paused = true;
    if (AudioBackend* backend = BackendOf(m_run->main)) backend->Pause(m_run->main.id);
    for (const Voice& v : m_run->shots)
        if (AudioBackend* backend = BackendOf(v)) backend->Pause(v.id);
}

void AudioSource::UnPause() {
    if (!m_run->paused) return;
    m_run->paused = false;
    if (AudioBackend* backend = BackendOf(m_run->main)) backend->Resume(m_run->main.id);
    for (const Voice& v : m_run->shots)
        if (AudioBackend* backend = BackendOf(v)) backend->Resume(v.id);
}

AudioSource::Voice* AudioSource::StartShot(const char* order, std::shared_ptr<const AudioClip> clip, float volumeScale,
                                           bool loop) {
    if (!CanPlay(order)) return nullptr;
    if (!clip) {
        Log::Warn("[AudioSource] {0}: {1} without a clip", gameObject().name(), order);
        return nullptr;
    }
    // Ended shots are dropped here, when a new one is requested, which keeps the list from growing
    // with each sound.
    std::erase_if(m_run->shots, [](const Voice& v) { return StateOf(v) == VoiceState::Stopped; });
    // std::max(NaN, 0) would return NaN, so NaN is turned into silence separately; negative scales
    // become 0 too.
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    Voice v = StartVoice(std::move(clip), m_volume * scale, loop, scale);
    if (v.id == kNoVoice) return nullptr;
    // A shot started while the source is paused waits for UnPause. BackendOf cannot be null here,
    // as the voice was just made in the current epoch.
    if (m_run->paused) BackendOf(v)->Pause(v.id);
    m_run->shots.push_back(v);
    // The pointer is good only until the list next changes.
    return &m_run->shots.back();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    StartShot("PlayOneShot", std::move(clip), volumeScale, false);
}

uint64_t AudioSource::PlayLoop(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    Voice* v = StartShot("PlayLoop", std::move(clip), volumeScale, true);
    if (!v) return 0;
    v->loopHandle = m_run->nextLoopHandle++;
    return v->loopHandle;
}

void AudioSource::StopLoop(uint64_t handle) {
    // One-shots carry loopHandle 0, so without this test a refused PlayLoop's 0 would stop the
    // first one-shot found. Real handles count up from 1.
    if (handle == 0) return;
    auto it = std::find_if(m_run->shots.begin(), m_run->shots.end(),
                           [handle](const Voice& v) { return v.loopHandle == handle; });
    if (it == m_run->shots.end()) return;
    StopVoice(*it);
    m_run->shots.erase(it);
}

void AudioSource::StopShots() {
    for (Voice& v : m_run->shots) StopVoice(v);
    m_run->shots.clear();
}

bool AudioSource::IsPlaying() const {
    // The main voice's state alone is not enough: a paused voice is not Stopped either, so the
    // flag tells the two apart.
    return !m_run->paused && StateOf(m_run->main) != VoiceState::Stopped;
}

bool AudioSource::IsPaused() const {
    return m_run->paused && StateOf(m_run->main) != VoiceState::Stopped;
}

double AudioSource::time() const {
    const AudioBackend* backend = BackendOf(m_run->main);
    return backend ? backend->Position(m_run->main.id) : 0.0;
}

size_t AudioSource::oneShotCount() const {
    // Counts by state because the list may still hold shots that have ended since the last
    // StartShot.
    return size_t(std::count_if(m_run->shots.begin(), m_run->shots.end(),
                                [](const Voice& v) { return StateOf(v) != VoiceState::Stopped; }));
}

void AudioSource::OnEnable() {
    // The clip test avoids Play's warning for a source that has no clip yet.
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() {
    StopAllVoices();
}

void AudioSource::OnDestroy() {
    StopAllVoices();
}

}  // namespace engine
