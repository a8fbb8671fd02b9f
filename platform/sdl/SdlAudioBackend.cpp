/*
 * Plays clips as voices that a VoiceMixer mixes inside SDL_mixer's music hook. StartOpening opens
 * the device, and Finish waits for the result, checks the format and installs the hook. Play takes
 * a clip through the cache of decoded samples, the limiter for effects and the cap on voices
 * before the mixer starts it. m_voices keeps the caller's side of a voice (volume, pause,
 * position), while the mixer decides whether it is still live; the two are tied by voice id, and
 * DropFinished removes the entries the mixer has finished with.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/headless/BackgroundLaunch.h"
#include "platform/sdl/AudioDrivers.h"
#include "platform/sdl/MixerLibrary.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// Writes the low byte first whatever the host's byte order, as wav requires: 0x1234 goes out as
// 0x34, 0x12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)});
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

// A wav file around a clip's PCM, for clips that have no file bytes (made in code).
std::vector<uint8_t> WavAround(const engine::AudioClip& clip) {
    const auto pcm = clip.pcm();
    const int bits = clip.bitsPerSample() > 0 ? clip.bitsPerSample() : 16;
    const bool isFloat = clip.sampleFormat() == engine::SampleFormat::Float32;
    // Bytes of one frame over all its channels: 2 channels of 16 bits give 4, and at 44100 Hz a
    // byte rate of 176400.
    const uint16_t blockAlign = uint16_t(clip.channels() * bits / 8);
    std::vector<uint8_t> out;
    out.reserve(44 + pcm.size());
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and size field, so it is the 44 header bytes less 8,
    // plus the samples.
    Put32(out, uint32_t(36 + pcm.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    // The wav format tag: 3 for IEEE float samples, 1 for integer PCM.
    Put16(out, isFloat ? 3 : 1);
    Put16(out, uint16_t(clip.channels()));
    Put32(out, uint32_t(clip.frequency()));
    Put32(out, uint32_t(clip.frequency()) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, uint16_t(bits));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, uint32_t(pcm.size()));
    out.insert(out.end(), pcm.begin(), pcm.end());
    return out;
}

// SDL_mixer's music hook: the whole mix is ours.
void MixHook(void* mixer, Uint8* stream, int len) {
    auto* m = static_cast<VoiceMixer*>(mixer);
    // `len` is in bytes: 4096 bytes of stereo 16-bit samples are 1024 frames.
    const size_t frames = size_t(len) / (sizeof(int16_t) * size_t(m->channels()));
    m->Mix(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace

SdlAudioBackend::Opening SdlAudioBackend::StartOpening() {
    ChooseAudioDrivers();  // hints are set on the calling thread
    // SDL's errors are per thread: each reason is read on the thread where it arose.
    return {std::async(kBackgroundLaunch, []() {
        Opened opened;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            opened.failure = std::string("SDL audio does not start: ") + SDL_GetError();
            return opened;
        }
        // Noted before the later steps can fail, so that Finish knows it has to stop the subsystem
        // again.
        opened.subsystemStarted = true;
        std::string reason;
        opened.mixer = LoadMixer(&reason);
        if (!opened.mixer)
            opened.failure = reason;
        else if (opened.mixer->OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, kBufferFrames) != 0)
            opened.failure = std::string(SDL_GetError());
        return opened;
    })};
}

SdlAudioBackend::SdlAudioBackend(const MixerApi& mix, int outChannels, size_t maxVoices, engine::VoiceLimits limits)
    : m_mix(mix), m_mixer(std::make_unique<VoiceMixer>(outChannels)), m_maxVoices(maxVoices), m_limiter(limits) {
    const char* log = std::getenv("SKILLET_AUDIO_LOG");
    m_logPlays = log && std::strcmp(log, "1") == 0;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Finish(Opening opening, int channels, std::string* error,
                                                         engine::VoiceLimits limits) {
    // Blocks until the opening is done and empties the future, so one Opening serves one Finish.
    const Opened opened = opening.device.get();
    std::optional<std::string> failure = opened.failure;
    int frequency = 0, outChannels = 0;
    Uint16 format = 0;
    if (!failure) {
        opened.mixer->QuerySpec(&frequency, &format, &outChannels);
        // The hook and SamplesFor both treat the device's samples as int16_t, so any other format
        // would be misread.
        if (format != AUDIO_S16SYS || outChannels < 1) {
            failure = "the device gave format " + std::to_string(format) + " with " + std::to_string(outChannels) +
                      " channels, not 16-bit samples";
            // The device is closed here because it did open; in the failures from StartOpening
            // there is no open device, and `mixer` may be null.
            opened.mixer->CloseAudio();
        }
    }
    if (failure) {
        if (error) *error = *failure;
        if (opened.subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(
        new SdlAudioBackend(*opened.mixer, outChannels, size_t(std::max(channels, 1)), limits));
    // From here on the device thread may call MixHook with this bare pointer, so the hook has to
    // be removed before the VoiceMixer is destroyed.
    opened.mixer->HookMusic(&MixHook, backend->m_mixer.get());
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->m_description = std::string(driver ? driver : "?") + " " + std::to_string(frequency) + " Hz, " +
                             std::to_string(outChannels) + " channels";
    return backend;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(int channels, std::string* error, engine::VoiceLimits limits) {
    return Finish(StartOpening(), channels, error, limits);
}

SdlAudioBackend::~SdlAudioBackend() {
    // The hook goes first: m_mixer is destroyed only after this body, so the device thread has no
    // pointer to it by then.
    m_mix.HookMusic(nullptr, nullptr);
    m_mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixSamples SdlAudioBackend::SamplesFor(const std::shared_ptr<const engine::AudioClip>& clip) {
    auto it = m_decoded.find(clip.get());
    if (it != m_decoded.end()) {
        // The key is only an address, so the weak pointer has to confirm that the entry was made
        // for this very clip.
        if (it->second.clip.lock() == clip) return it->second.samples;
        m_decoded.erase(it);  // the address of a freed clip came back for a new one
    }
    // Forget what belongs to clips that are gone (their samples live on in voices still fading).
    std::erase_if(m_decoded, [](const auto& entry) { return entry.second.clip.expired(); });
    std::vector<uint8_t> wrapped;
    auto bytes = clip->encoded();
    if (bytes.empty()) {
        wrapped = WavAround(*clip);
        bytes = wrapped;
    }
    // SDL reads these bytes in place, which is why `wrapped` is declared outside the branch that
    // fills it: it has to live until the load is done. The 1 passed to the load makes it close
    // `rw` itself.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    Mix_Chunk* chunk = rw ? m_mix.LoadWAV_RW(rw, 1) : nullptr;
    MixSamples samples;
    if (chunk) {
        const auto* first = reinterpret_cast<const int16_t*>(chunk->abuf);
        // `alen` counts bytes, so it is divided down to a count of samples. The copy lets the
        // chunk be freed at once.
        samples = std::make_shared<const std::vector<int16_t>>(first, first + chunk->alen / sizeof(int16_t));
        m_mix.FreeChunk(chunk);
    } else {
        engine::Log::Error("[SdlAudioBackend] cannot decode clip {0}: {1}", clip->name(), std::string(SDL_GetError()));
    }
    // A failed decode is kept too, as null, so a broken clip is tried and logged once while it
    // lives, not at every Play.
    m_decoded[clip.get()] = Decoded{clip, samples};
    return samples;
}

SdlAudioBackend::Voice* SdlAudioBackend::Find(engine::VoiceId voice) {
    for (Voice& v : m_voices)
        if (v.id == voice) return IsLive(v) ? &v : nullptr;
    return nullptr;
}

const SdlAudioBackend::Voice* SdlAudioBackend::Find(engine::VoiceId voice) const {
    for (const Voice& v : m_voices)
        if (v.id == voice) return IsLive(v) ? &v : nullptr;
    return nullptr;
}

bool SdlAudioBackend::IsLive(const Voice& v) const {
    return m_mixer->IsLive(v.id);
}

float SdlAudioBackend::Gain(const Voice& v) const {
    // The two factors are stored apart so that a change of either can work out the product again:
    // 0.5 under a master of 0.5 plays at 0.25.
    return v.volume * m_masterVolume;
}

void SdlAudioBackend::DropFinished() {
    std::erase_if(m_voices, [this](const Voice& v) { return !IsLive(v); });
    m_mixer->Collect();
}

engine::VoiceId SdlAudioBackend::Play(std::shared_ptr<const engine::AudioClip> clip,
                                      const engine::VoiceParams& params) {
    if (!clip) return engine::kNoVoice;
    MixSamples samples = SamplesFor(clip);
    if (!samples) return engine::kNoVoice;
    // Finished voices give up their places before the cap is checked below.
    DropFinished();
    if (params.group == engine::VoiceGroup::Effect) {
        // The limiter may answer with a voice to share, which is returned without starting
        // anything, or one to evict, which is stopped here so that its place is free for the cap
        // check.
        const auto admission = m_limiter.Admit(clip.get(), [this](engine::VoiceId id) { return m_mixer->IsLive(id); });
        if (admission.reuse != engine::kNoVoice) return admission.reuse;
        if (admission.evict != engine::kNoVoice) Stop(admission.evict);
    }
    if (m_voices.size() >= m_maxVoices) return engine::kNoVoice;
    Voice v;
    // The id is used up even if the mixer refuses the voice, so a later voice cannot be mistaken
    // for it.
    v.id = m_nextId++;
    v.volume = engine::ClampVolume(params.volume);
    v.loop = params.loop;
    uint64_t startFrame = 0;
    if (!m_mixer->Start(v.id, std::move(samples), Gain(v), v.loop, false, &startFrame)) return engine::kNoVoice;
    if (m_logPlays) engine::Log::Info("[SdlAudioBackend] play {0} at sample {1}", clip->name(), startFrame);
    if (params.group == engine::VoiceGroup::Effect) m_limiter.Started(v.id, clip.get());
    v.clip = std::move(clip);
    m_voices.push_back(std::move(v));
    return m_voices.back().id;
}

void SdlAudioBackend::Stop(engine::VoiceId voice) {
    for (auto it = m_voices.begin(); it != m_voices.end(); ++it) {
        if (it->id != voice) continue;
        // Logged before the erase, since the line needs the entry's clip. Voices that have already
        // ended log nothing.
        if (m_logPlays && IsLive(*it))
            engine::Log::Info("[SdlAudioBackend] stop {0} at sample {1}", it->clip->name(), m_mixer->mixedFrames());
        m_mixer->Stop(voice);
        m_voices.erase(it);
        return;
    }
}

void SdlAudioBackend::StopAll() {
    m_mixer->StopAll();
    m_voices.clear();
    m_limiter.Clear();
}

void SdlAudioBackend::SetVolume(engine::VoiceId voice, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    v->volume = engine::ClampVolume(volume);
    m_mixer->SetGain(v->id, Gain(*v));
}

void SdlAudioBackend::Pause(engine::VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    v->paused = true;
    m_mixer->SetPaused(v->id, true);
}

void SdlAudioBackend::Resume(engine::VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    v->paused = false;
    m_mixer->SetPaused(v->id, false);
}

void SdlAudioBackend::PauseAll() {
    // Kept apart from each voice's own flag, so a voice paused singly still reads as paused after
    // ResumeAll.
    m_pausedAll = true;
    m_mixer->SetAllPaused(true);
}

void SdlAudioBackend::ResumeAll() {
    m_pausedAll = false;
    m_mixer->SetAllPaused(false);
}

void SdlAudioBackend::SetMasterVolume(float volume) {
    m_masterVolume = engine::ClampVolume(volume);
    for (const Voice& v : m_voices) m_mixer->SetGain(v.id, Gain(v));
}

engine::VoiceState SdlAudioBackend::State(engine::VoiceId voice) const {
    const Voice* v = Find(voice);
    // Ids that were never given out and voices that have ended read the same.
    if (!v) return engine::VoiceState::Stopped;
    return (v->paused || m_pausedAll) ? engine::VoiceState::Paused : engine::VoiceState::Playing;
}

double SdlAudioBackend::Position(engine::VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? engine::Time::ToSeconds(v->position) : 0.0;
}

void SdlAudioBackend::Advance(int64_t ticks) {
    DropFinished();
    // Runs before the early return, so the limiter's frames go on while everything is paused.
    m_limiter.NewFrame();
    if (m_pausedAll || ticks <= 0) return;
    for (Voice& v : m_voices) {
        if (v.paused) continue;
        const int64_t length = v.clip->lengthTicks();
        v.position += ticks;
        // With a length of 100, a voice at 90 given 30 ticks wraps to 20 if it loops and otherwise
        // stays at 100. The length check also avoids a modulo by zero.
        if (length > 0) v.position = v.loop ? v.position % length : std::min(v.position, length);
    }
}

}  // namespace platform
