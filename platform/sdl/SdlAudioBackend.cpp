/*
 * Plays clips as voices on the mixer's channels, calling the mixer through the function table that
 * LoadMixer returns. Opening has two halves: StartOpening does the slow work on another thread,
 * and Finish waits for it and builds the backend. Play takes a decoded chunk from ChunkFor, starts
 * a channel and records a Voice; later calls find that voice by id and ask the mixer whether its
 * channel still plays. Volume, pause and position are kept per voice and combined with the master
 * volume and the pause of everything when they are applied.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/sdl/MixerLibrary.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// Low byte first, as wav demands, whatever the host's byte order: 0x1234 becomes 34 12.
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
    // Bytes per sample frame: 2 channels of 16 bits give 4.
    const uint16_t blockAlign = uint16_t(clip.channels() * bits / 8);
    std::vector<uint8_t> out;
    out.reserve(44 + pcm.size());
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The size counts what follows this field: the 44 header bytes less the first 8, plus the
    // samples. 100 bytes of PCM give 136.
    Put32(out, uint32_t(36 + pcm.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    Put32(out, 16);
    // Wav's format tags: 3 for floating point, 1 for integer PCM.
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

// Scales to the mixer's whole-number range, 0 to 128: a volume of 0.5 gives 64.
int MixVolume(float volume) {
    return std::clamp(int(std::lround(engine::ClampVolume(volume) * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

// The future comes from std::async, so destroying an Opening without calling Finish() blocks until
// the thread is done.
SdlAudioBackend::Opening SdlAudioBackend::StartOpening() {
    // SDL's errors are per thread: each reason is read on the thread where it arose.
    return {std::async(std::launch::async, []() {
        Opened opened;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            opened.failure = std::string("SDL audio does not start: ") + SDL_GetError();
            return opened;
        }
        // Set before the mixer is tried, so that Finish knows to stop SDL's audio again when a
        // later step fails.
        opened.subsystemStarted = true;
        std::string reason;
        opened.mixer = LoadMixer(&reason);
        if (!opened.mixer)
            opened.failure = reason;
        else if (opened.mixer->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
            opened.failure = std::string(SDL_GetError());
        return opened;
    })};
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Finish(Opening opening, int channels, std::string* error) {
    // Blocks until the thread is done and rethrows anything it threw. A future gives its result
    // once, which is why the Opening is taken over by value.
    const Opened opened = opening.device.get();
    if (opened.failure) {
        if (error) *error = *opened.failure;
        if (opened.subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // From here on the destructor closes the device and stops SDL's audio.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(*opened.mixer));
    const MixerApi& mix = *opened.mixer;
    mix.AllocateChannels(std::max(channels, 1));
    int frequency = 0, outChannels = 0;
    Uint16 format = 0;
    mix.QuerySpec(&frequency, &format, &outChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->m_description = std::string(driver ? driver : "?") + " " + std::to_string(frequency) + " Hz, " +
                             std::to_string(outChannels) + " channels";
    return backend;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(int channels, std::string* error) {
    return Finish(StartOpening(), channels, error);
}

SdlAudioBackend::~SdlAudioBackend() {
    // The order matters: channels (-1 means all) are halted before the chunks they read are freed,
    // and the device is closed before SDL's audio stops beneath it.
    m_mix.HaltChannel(-1);
    m_voices.clear();
    for (auto& [clip, entry] : m_chunks)
        if (entry.chunk) m_mix.FreeChunk(entry.chunk);
    m_chunks.clear();
    m_mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Caches chunks by the clip's address. The weak pointer tells whether that address still means the
// same clip. A failed decode is cached as null too, so it is logged once and not tried on each
// Play.
Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<const engine::AudioClip>& clip) {
    auto it = m_chunks.find(clip.get());
    if (it != m_chunks.end()) {
        if (it->second.clip.lock() == clip) return it->second.chunk;
        // The address of a freed clip came back for a new one.
        if (it->second.chunk) m_mix.FreeChunk(it->second.chunk);
        m_chunks.erase(it);
    }
    // Declared outside the branch so that the wrapped bytes still exist when the mixer reads them
    // below.
    std::vector<uint8_t> wrapped;
    auto bytes = clip->encoded();
    if (bytes.empty()) {
        wrapped = WavAround(*clip);
        bytes = wrapped;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 has the mixer close `rw`, also when loading fails.
    Mix_Chunk* chunk = rw ? m_mix.LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk)
        engine::Log::Error("[SdlAudioBackend] cannot decode clip {0}: {1}", clip->name(), std::string(SDL_GetError()));
    m_chunks[clip.get()] = ChunkEntry{clip, chunk};
    return chunk;
}

// A voice whose channel has ended counts as not found, even while its entry is still in the list,
// so callers treat unknown and finished ids alike.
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
    // A paused channel still counts as playing for the mixer.
    return v.channel >= 0 && m_mix.Playing(v.channel) != 0;
}

void SdlAudioBackend::ApplyVolume(const Voice& v) const {
    // The two volumes multiply: 0.5 for the voice and 0.5 for the master reach the mixer as 32 of
    // 128.
    m_mix.Volume(v.channel, MixVolume(v.volume * m_masterVolume));
}

void SdlAudioBackend::ApplyPause(const Voice& v) const {
    // Either pause holds the channel. Resuming one voice during PauseAll stays silent, and
    // ResumeAll leaves a voice paused that was paused by itself.
    if (v.paused || m_pausedAll)
        m_mix.Pause(v.channel);
    else
        m_mix.Resume(v.channel);
}

void SdlAudioBackend::DropFinished() {
    std::erase_if(m_voices, [this](const Voice& v) { return !IsLive(v); });
}

engine::VoiceId SdlAudioBackend::Play(std::shared_ptr<const engine::AudioClip> clip,
                                      const engine::VoiceParams& params) {
    if (!clip) return engine::kNoVoice;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return engine::kNoVoice;
    DropFinished();
    // The first -1 picks any free channel, the loop count is endless or no repeat, and the last -1
    // sets no time limit. With no channel free the result is negative and nothing is recorded.
    const int channel = m_mix.PlayChannelTimed(-1, chunk, params.loop ? -1 : 0, -1);
    if (channel < 0) return engine::kNoVoice;
    // A channel that ended is reused: its old voice is gone.
    std::erase_if(m_voices, [channel](const Voice& v) { return v.channel == channel; });
    Voice v;
    v.id = m_nextId++;
    v.channel = channel;
    // Holding the clip keeps its address from being reused, so ChunkFor does not free a chunk that
    // a recorded voice still plays.
    v.clip = std::move(clip);
    v.volume = engine::ClampVolume(params.volume);
    v.loop = params.loop;
    // Needs the channel number, so it follows the start; the channel may still carry its previous
    // voice's volume.
    ApplyVolume(v);
    if (m_pausedAll) m_mix.Pause(channel);
    m_voices.push_back(std::move(v));
    return m_voices.back().id;
}

void SdlAudioBackend::Stop(engine::VoiceId voice) {
    for (auto it = m_voices.begin(); it != m_voices.end(); ++it) {
        if (it->id != voice) continue;
        // An ended voice has nothing to halt, but its entry goes all the same.
        if (IsLive(*it)) m_mix.HaltChannel(it->channel);
        m_voices.erase(it);
        return;
    }
}

void SdlAudioBackend::StopAll() {
    for (const Voice& v : m_voices)
        if (IsLive(v)) m_mix.HaltChannel(v.channel);
    m_voices.clear();
}

void SdlAudioBackend::SetVolume(engine::VoiceId voice, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    v->volume = engine::ClampVolume(volume);
    ApplyVolume(*v);
}

void SdlAudioBackend::Pause(engine::VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    v->paused = true;
    ApplyPause(*v);
}

void SdlAudioBackend::Resume(engine::VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    v->paused = false;
    ApplyPause(*v);
}

void SdlAudioBackend::PauseAll() {
    m_pausedAll = true;
    for (const Voice& v : m_voices)
        if (IsLive(v)) ApplyPause(v);
}

void SdlAudioBackend::ResumeAll() {
    m_pausedAll = false;
    for (const Voice& v : m_voices)
        if (IsLive(v)) ApplyPause(v);
}

void SdlAudioBackend::SetMasterVolume(float volume) {
    m_masterVolume = engine::ClampVolume(volume);
    for (const Voice& v : m_voices)
        if (IsLive(v)) ApplyVolume(v);
}

engine::VoiceState SdlAudioBackend::State(engine::VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) return engine::VoiceState::Stopped;
    return (v->paused || m_pausedAll) ? engine::VoiceState::Paused : engine::VoiceState::Playing;
}

double SdlAudioBackend::Position(engine::VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? engine::Time::ToSeconds(v->position) : 0.0;
}

void SdlAudioBackend::Advance(int64_t ticks) {
    // Runs before the pause check, so ended voices leave the list even when no time is counted.
    DropFinished();
    if (m_pausedAll || ticks <= 0) return;
    for (Voice& v : m_voices) {
        if (v.paused) continue;
        const int64_t length = v.clip->lengthTicks();
        v.position += ticks;
        // At length 100, position 90 plus 30 ticks becomes 20 for a loop and stops at 100
        // otherwise. Without a positive length the position just grows.
        if (length > 0) v.position = v.loop ? v.position % length : std::min(v.position, length);
    }
}

}  // namespace platform
