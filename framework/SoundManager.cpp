/*
 * Plays music tracks and sound effects by file name. The static operations forward to the
 * singleton, which loads a sound when it is first asked for and keeps it in one of two lists.
 * Those lists own the sounds; currentBgm, fadeoutBgm and the loop entries only point to them, so
 * an entry has to stay listed even after its track is deleted. Update advances the music, and with
 * it the fades started by play and stop.
 */
#include "framework/SoundManager.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace TavikLib {
namespace {

SoundManager* RequireInstance(const char* operation) {
    SoundManager* manager = SoundManager::Instance();
    if (!manager) engine::Log::Error("[SoundManager] {0}: no SoundManager is loaded", operation);
    return manager;
}

// A deleted track no longer answers to its file name, so playing that file again registers and
// loads a new entry.
template <typename S>
S* FindByName(const std::vector<std::shared_ptr<S>>& list, const std::string& fileName) {
    if (fileName.empty()) return nullptr;  // deleted sounds keep an empty name
    for (const auto& sound : list)
        if (sound->MusicName() == fileName) return sound.get();
    return nullptr;
}

}  // namespace

// --- static operations ---

void SoundManager::LoadBGM(const std::string& fileName, const std::string& fileExtension) {
    if (SoundManager* m = RequireInstance("LoadBGM")) m->DoLoadBGM(fileName, fileExtension);
}

void SoundManager::PlayBGM(const std::string& fileName, float fadeInTime, float fadeOutTime) {
    if (SoundManager* m = RequireInstance("PlayBGM")) m->DoPlayBGM(fileName, fadeInTime, fadeOutTime);
}

void SoundManager::PauseBGM() {
    if (SoundManager* m = RequireInstance("PauseBGM")) m->DoPauseBGM();
}

void SoundManager::ResumeBGM() {
    if (SoundManager* m = RequireInstance("ResumeBGM")) m->DoResumeBGM();
}

void SoundManager::StopBGM(float fadeOutTime) {
    if (SoundManager* m = RequireInstance("StopBGM")) m->DoStopBGM(fadeOutTime);
}

void SoundManager::SetVolumeBGM(float vol) {
    if (SoundManager* m = RequireInstance("SetVolumeBGM")) m->DoSetVolumeBGM(vol);
}

void SoundManager::SetLoopBGM(const std::string& fileName, bool loop) {
    SoundManager* m = RequireInstance("SetLoopBGM");
    // Loads nothing: an unknown name is ignored, so the track has to be loaded before its loop
    // setting is changed.
    if (SoundBGM* bgm = m ? m->FindBGM(fileName) : nullptr) bgm->SetLoop(loop);
}

bool SoundManager::IsPlayBGM(const std::string& fileName) {
    SoundManager* m = RequireInstance("IsPlayBGM");
    return m && m->DoIsPlayBGM(fileName);
}

SoundSE* SoundManager::LoadSE(const std::string& fileName, const std::string& fileExtension) {
    SoundManager* m = RequireInstance("LoadSE");
    return m ? m->DoLoadSE(fileName, fileExtension) : nullptr;
}

void SoundManager::PlaySE(const std::string& fileName) {
    if (SoundManager* m = RequireInstance("PlaySE")) m->DoPlaySE(fileName);
}

void SoundManager::SetVolumeSE(float vol) {
    if (SoundManager* m = RequireInstance("SetVolumeSE")) m->DoSetVolumeSE(vol);
}

SeLoopHandle SoundManager::PlayLoopSE(const std::string& fileName) {
    SoundManager* m = RequireInstance("PlayLoopSE");
    return m ? m->DoPlayLoopSE(fileName) : 0;
}

void SoundManager::StopLoopSE(SeLoopHandle handle) {
    if (SoundManager* m = RequireInstance("StopLoopSE")) m->DoStopLoopSE(handle);
}

void SoundManager::StopAllSE() {
    if (SoundManager* m = RequireInstance("StopAllSE")) m->DoStopAllSE();
}

// The step is held within 1 to count: step 5 of 3 gives baseName_3, step 0 gives baseName_1. The
// inner max keeps the upper bound at 1 or more, as std::clamp needs its bounds in order; a count
// of 0 therefore also gives baseName_1.
std::string SoundManager::VariantName(const std::string& baseName, int step, int count) {
    return baseName + "_" + std::to_string(std::clamp(step, 1, std::max(count, 1)));
}

// --- lifecycle ---

void SoundManager::Awake() {
    SingletonBehaviour<SoundManager>::Awake();
    soundBgmList.clear();
    soundSeList.clear();
    rootSoundObj = gameObject().CreateChild(RootSoundObjName);
    volumeSe = 1.0f;
    volumeBgm = 1.0f;
    // The one source handed to each effect that DoLoadSE creates, so its volume is set in a single
    // place.
    seAudioSource = gameObject().AddComponent<engine::AudioSource>();
}

void SoundManager::Update() {
    // After a stop the current track is also the fading-out one and is stepped twice, so its
    // fade-out runs at double speed; callers time their stops on that.
    if (currentBgm) currentBgm->Update();
    if (fadeoutBgm) fadeoutBgm->Update();
}

// --- music ---

std::string SoundManager::Address(const std::string& folder, const std::string& fileName,
                                  const std::string& extension) {
    return engine::Log::Format("{0}/{1}.{2}", folder, fileName, extension);
}

engine::GameObject& SoundManager::RootObject() {
    if (!rootSoundObj) rootSoundObj = gameObject().CreateChild(RootSoundObjName);
    return *rootSoundObj;
}

SoundBGM* SoundManager::DoLoadBGM(const std::string& fileName, const std::string& fileExtension) {
    if (SoundBGM* registered = FindBGM(fileName)) {
        engine::Log::Warn("[SoundManager] 既にロードされているBGMです:{0}", fileName);
        return registered;
    }
    auto bgm = std::make_shared<SoundBGM>(fileName, RootObject());
    // Listed before the load is started, so a second request for this name during loading finds
    // this entry and does not start another.
    soundBgmList.push_back(bgm);
    bgm->LoadAsync(Address(m_bgmResourcePath, fileName, fileExtension));
    return bgm.get();
}

void SoundManager::DoPlayBGM(const std::string& fileName, float fadeInTime, float /*fadeOutTime*/) {
    SoundBGM* bgm = FindBGM(fileName);
    if (!bgm) bgm = DoLoadBGM(fileName, "mp3");
    currentBgm = bgm;
    // DoSetVolumeBGM reaches only the current track, so a track that becomes current takes over
    // the stored volume here.
    bgm->SetVolume(volumeBgm);
    bgm->Play(fadeInTime);
}

void SoundManager::DoPauseBGM() {
    if (currentBgm) currentBgm->Pause();
}

void SoundManager::DoResumeBGM() {
    // A track that is already playing is left alone; resuming uses no fade-in.
    if (currentBgm && !currentBgm->IsStatePlay()) currentBgm->Play(0.0f);
}

// Stopping track A makes it both the current and the fading-out one. Playing B then changes only
// the current one. Stopping B deletes A and lets B fade out. currentBgm is not cleared, so
// DoResumeBGM can still reach a stopped track.
void SoundManager::DoStopBGM(float fadeOutTime) {
    // The previous fade-out ends here. A track that is still current is not deleted: a deleted
    // track left as the current one would be played, paused and stopped without an object.
    if (fadeoutBgm && fadeoutBgm != currentBgm) fadeoutBgm->Delete();
    fadeoutBgm = nullptr;
    if (!currentBgm) return;
    fadeoutBgm = currentBgm;
    currentBgm->Stop(fadeOutTime);
}

void SoundManager::DoSetVolumeBGM(float vol) {
    volumeBgm = vol;
    if (currentBgm) currentBgm->SetVolume(vol);
}

bool SoundManager::DoIsPlayBGM(const std::string& fileName) const {
    // Asks which track is current, not whether it is sounding: the answer stays true after a pause
    // or a stop.
    return currentBgm && currentBgm->MusicName() == fileName;
}

// --- effects ---

SoundSE* SoundManager::DoLoadSE(const std::string& fileName, const std::string& fileExtension) {
    if (SoundSE* registered = FindSE(fileName)) {
        engine::Log::Warn("[SoundManager] 既にロードされているSEです:{0}", fileName);
        return registered;
    }
    auto se = std::make_shared<SoundSE>(fileName, seAudioSource.Get());
    soundSeList.push_back(se);
    se->LoadAsync(Address(m_seResourcePath, fileName, fileExtension));
    return se.get();
}

void SoundManager::DoPlaySE(const std::string& fileName) {
    SoundSE* se = FindSE(fileName);
    if (!se) se = DoLoadSE(fileName, "wav");
    se->Play();
}

void SoundManager::DoSetVolumeSE(float vol) {
    volumeSe = vol;
    if (engine::AudioSource* source = seAudioSource.Get()) source->SetVolume(vol);
}

SeLoopHandle SoundManager::DoPlayLoopSE(const std::string& fileName) {
    SoundSE* se = FindSE(fileName);
    if (!se) se = DoLoadSE(fileName, "wav");
    // Each call gets a handle of its own, even for the same effect. Two calls in a row for one
    // file give handles n and n+1 on one SoundSE; stopping n releases one hold and leaves the
    // other.
    const SeLoopHandle handle = nextSeLoop++;
    seLoops.emplace_back(handle, se);
    se->HoldLoop();
    return handle;
}

void SoundManager::DoStopLoopSE(SeLoopHandle handle) {
    auto it = std::find_if(seLoops.begin(), seLoops.end(), [handle](const auto& loop) { return loop.first == handle; });
    // A handle that was stopped before, or cleared by DoStopAllSE, finds nothing and is ignored.
    if (it == seLoops.end()) return;
    SoundSE* se = it->second;
    seLoops.erase(it);
    se->ReleaseLoop();
}

void SoundManager::DoStopAllSE() {
    for (const auto& [handle, se] : seLoops) se->StopLoop();
    // Handles given out earlier now match nothing, and since nextSeLoop keeps counting they are
    // not mistaken for later loops.
    seLoops.clear();
    if (engine::AudioSource* source = seAudioSource.Get()) source->StopShots();
}

// --- queries ---

bool SoundManager::IsLoading() const {
    for (const auto& bgm : soundBgmList)
        if (bgm->IsLoading()) return true;
    for (const auto& se : soundSeList)
        if (se->IsLoading()) return true;
    return false;
}

bool SoundManager::IsExistBGM(const std::string& fileName) const {
    // Being registered is enough, so this is also true while the file is still loading.
    return FindBGM(fileName) != nullptr;
}

bool SoundManager::IsExistSE(const std::string& fileName) const {
    return FindSE(fileName) != nullptr;
}

SoundBGM* SoundManager::FindBGM(const std::string& fileName) const {
    return FindByName(soundBgmList, fileName);
}

SoundSE* SoundManager::FindSE(const std::string& fileName) const {
    return FindByName(soundSeList, fileName);
}

}  // namespace TavikLib
