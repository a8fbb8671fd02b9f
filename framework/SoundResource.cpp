/*
 * Loads audio clips asynchronously and turns play, pause, stop and loop orders into calls on audio
 * sources. A completed load runs from OnLoadComplete into the subclass's OnBuild, which attaches
 * the clip and carries out what was ordered meanwhile. isBuild divides the two phases: before it
 * is set, orders are only recorded; afterwards music orders mostly change a state that Update
 * turns into sound, while effects act on their source at once. A sound must already be held by a
 * shared_ptr when LoadAsync is called, because the completion finds it through weak_from_this.
 */
#include "framework/SoundResource.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace TavikLib {
// --- BaseSoundResource ---

void BaseSoundResource::LoadAsync(const std::string& path) {
    // Only a finished load is refused. A call while one is pending starts another, and the earlier
    // completion then counts as outdated.
    if (isBuild) {
        engine::Log::Info(m_texts->alreadyLoaded, path);
        return;
    }
    engine::Log::Info(m_texts->begin, path);
    isLoading = true;
    engine::AssetLoader& loader = engine::Assets::Loader();
    if (!loader.HasType<engine::AudioClip>()) engine::RegisterAudioAssetTypes(loader);
    // The callback carries this number by value: if Delete raises the counter from 1 to 2, a
    // completion still holding 1 no longer matches.
    const uint64_t generation = ++m_loadGeneration;
    m_loadHandle = loader.LoadAsync<engine::AudioClip>(path);
    std::weak_ptr<BaseSoundResource> weak = weak_from_this();
    m_loadHandle.Completed([weak, generation](const engine::AssetHandle<engine::AudioClip>& done) {
        if (auto self = weak.lock()) self->OnLoadComplete(done, generation);
    });
}

void BaseSoundResource::OnLoadComplete(const engine::AssetHandle<engine::AudioClip>& handle, uint64_t generation) {
    // A load that Delete (or a later load) replaced changes nothing.
    if (generation != m_loadGeneration) return;
    isLoading = false;
    std::shared_ptr<engine::AudioClip> clip = handle.Result();
    // A null clip counts as a failure even with a success status, so OnBuild never receives one.
    // isBuild stays false, which leaves a new LoadAsync possible.
    if (handle.Status() != engine::AssetStatus::Succeeded || !clip) {
        engine::Log::Warn(m_texts->failed, musicName);
        return;
    }
    // Must be set before OnBuild: the effect's OnBuild calls Play and StartLoop, which would
    // otherwise treat the clip as still missing.
    isBuild = true;
    engine::Log::Info(m_texts->complete, musicName);
    OnBuild(std::move(clip));
}

void BaseSoundResource::DeleteBase() {
    ++m_loadGeneration;
    m_loadHandle = {};
    musicName.clear();
    isLoading = false;
    isBuild = false;
}

// --- SoundBGM ---

namespace {
const SoundLogTexts& BgmTexts() {
    static const SoundLogTexts texts{
        "[SoundBGN] 既にロードされているBGM:{0}",
        "[SoundBGM] LoadBGM begin:{0}",
        "[SoundBGM] BGMのロードに失敗しました:{0}",
        "[SoundBGM] LoadBGM complete:{0}",
    };
    return texts;
}
}  // namespace

SoundBGM::SoundBGM(std::string name, engine::GameObject& root) : BaseSoundResource(std::move(name), BgmTexts()) {
    // musicName, since the parameter has already been moved from.
    engine::GameObject* obj = root.CreateChild(musicName);
    soundObj = obj;
    audioSource = obj->AddComponent<engine::AudioSource>();
    audioSource->SetGroup(engine::VoiceGroup::Music);  // never cut by the effect limit
}

void SoundBGM::SetLoop(bool loop) {
    if (engine::AudioSource* source = audioSource.Get()) source->SetLoop(loop);
}

// The fade time is stored even before the clip is there, so the start from OnBuild still fades in.
void SoundBGM::Play(float fadeTime) {
    if (m_state == State::Play) return;
    fadeInTime = fadeTime;
    fadeDeltaTicks = 0;
    if (isBuild) {
        m_state = State::Play;
    } else {
        isPlayOrder = true;
    }
}

void SoundBGM::Pause() {
    if (!isBuild) {
        isPlayOrder = false;
        return;
    }
    m_state = State::Pause;
    // Stopped here because Update does nothing in the Pause state.
    if (engine::AudioSource* source = audioSource.Get()) source->Stop();
}

void SoundBGM::Stop(float fadeTime) {
    if (m_state == State::Stop) return;
    fadeOutTime = fadeTime;
    fadeDeltaTicks = 0;
    if (isBuild) {
        m_state = State::Stop;
    } else {
        isPlayOrder = false;
    }
}

void SoundBGM::Delete() {
    if (engine::GameObject* obj = soundObj.Get()) engine::Object::Destroy(obj);
    soundObj = nullptr;
    audioSource = nullptr;
    m_state = State::None;
    isPlayOrder = false;
    DeleteBase();
}

float SoundBGM::FadeDeltaTime() const {
    return float(engine::Time::ToSeconds(fadeDeltaTicks));
}

float SoundBGM::AdvanceFade(float length) {
    // At least one tick, so a tiny length cannot divide by zero. The clamp below makes the last
    // fraction exactly 1, which lets a fade-out reach volume 0.
    const int64_t lengthTicks = std::max<int64_t>(1, engine::Time::ToTicks(double(length)));
    fadeDeltaTicks = std::min(fadeDeltaTicks + engine::Time::deltaTicks(), lengthTicks);
    return float(double(fadeDeltaTicks) / double(lengthTicks));
}

void SoundBGM::Update() {
    if (!isBuild) return;
    engine::AudioSource* source = audioSource.Get();
    if (!source) return;  // its object went with its scene
    switch (m_state) {
        case State::Play:
            // With a 2 s fade, 0.5 s elapsed and base volume 0.8 this sets 0.25 * 0.8 = 0.2. It
            // precedes Play so that a new voice starts at the faded level.
            source->SetVolume(fadeInTime > 0.0f ? AdvanceFade(fadeInTime) * volume : volume);
            // A clip that has ended starts again while the track is playing.
            if (!source->IsPlaying()) source->Play();
            break;
        case State::Stop:
            source->SetVolume(fadeOutTime > 0.0f ? (1.0f - AdvanceFade(fadeOutTime)) * volume : 0.0f);
            // Without a fade time this is reached in the first Update after Stop.
            if (source->volume() <= 0.0f) {
                source->Stop();
                m_state = State::None;
            }
            break;
        case State::None:
        case State::Pause:
            break;
    }
}

void SoundBGM::OnBuild(std::shared_ptr<const engine::AudioClip> clip) {
    if (engine::AudioSource* source = audioSource.Get()) source->SetClip(std::move(clip));
    if (isPlayOrder && m_state != State::Play) {
        isPlayOrder = false;
        // The fade counts from the clip's arrival; the next Update starts the source.
        fadeDeltaTicks = 0;
        m_state = State::Play;
    }
}

// --- SoundSE ---

namespace {
const SoundLogTexts& SeTexts() {
    static const SoundLogTexts texts{
        "[SoundSE] 既にロードされているSE:{0}",
        "[SoundSE] LoadSE begin:{0}",
        "[SoundSE] SEのロードに失敗しました:{0}",
        "[SoundSE] LoadSE complete:{0}",
    };
    return texts;
}
}  // namespace

SoundSE::SoundSE(std::string name, engine::AudioSource* source)
    : BaseSoundResource(std::move(name), SeTexts()), audioSource(source) {}

void SoundSE::Play() {
    if (!isBuild) {
        // A flag, not a count: three early calls give one sound.
        isPlayOrder = true;
        return;
    }
    if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(audioClip);
}

void SoundSE::HoldLoop() {
    if (++loopHolders == 1) StartLoop();
}

void SoundSE::ReleaseLoop() {
    // Releases after StopLoop are ignored. A count of -1 would make the next hold reach 0 instead
    // of 1 and start nothing.
    if (loopHolders == 0) return;
    if (--loopHolders == 0) EndLoop();
}

void SoundSE::StopLoop() {
    loopHolders = 0;
    EndLoop();
}

void SoundSE::StartLoop() {
    engine::AudioSource* source = audioSource.Get();
    // The zero test keeps one voice per effect. When the clip is missing, the holder count alone
    // makes OnBuild start the loop.
    if (isBuild && source && loopHandle == 0) loopHandle = source->PlayLoop(audioClip);
}

void SoundSE::EndLoop() {
    if (engine::AudioSource* source = audioSource.Get()) source->StopLoop(loopHandle);
    // Cleared even if the source is gone, or a later StartLoop would be blocked.
    loopHandle = 0;
}

void SoundSE::Delete() {
    StopLoop();
    audioClip.reset();
    isPlayOrder = false;
    DeleteBase();
}

void SoundSE::OnBuild(std::shared_ptr<const engine::AudioClip> clip) {
    audioClip = std::move(clip);
    // A held loop and a waiting one-shot are independent, so both may start here.
    if (loopHolders > 0) StartLoop();
    if (!isPlayOrder) return;
    isPlayOrder = false;
    Play();
}

}  // namespace TavikLib
