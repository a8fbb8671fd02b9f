#pragma once
// AudioBackend: what the engine asks of a sound output. A voice is one playing instance of a
// clip (an SDL_mixer channel with a Mix_Chunk); its id is never reused, so a stale id simply
// reads as stopped. Everything runs on the main thread.
//
// Time: Advance is called once a frame with the frame's unscaled time. Sound ignores the
// engine's time scale, as a real output device does; a backend that plays in real time may
// ignore Advance.
//
// Pauses: a voice is paused by Pause(voice) and, independently, by PauseAll(); it plays only
// when neither holds. The master volume multiplies every voice's volume.
//
// Effects and music: a backend may limit the effect voices that sound at once and refuse a second
// start of one clip in a frame (see VoiceLimiter.h); music voices are never limited.

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace engine {

using VoiceId = uint64_t;
inline constexpr VoiceId kNoVoice = 0;

enum class VoiceState {
    Stopped,  // never started, stopped, ended, or unknown
    Playing,
    Paused,
};

// Clamps a volume to 0..1; NaN gives 0.
inline float ClampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

enum class VoiceGroup : uint8_t {
    Effect,
    Music,
};

struct VoiceParams {
    float volume = 1.0f;  // 0..1
    bool loop = false;    // fixed for the voice's life
    VoiceGroup group = VoiceGroup::Effect;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` from its beginning; kNoVoice when refused (no clip, no free voice). Under a
    // voice limit a second start of the same effect clip in one frame answers with the voice the
    // first start made.
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) = 0;
    // Ends the voice at once. Unknown or ended voices are ignored by every call below.
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    // Volume of one voice, 0..1 (clamped).
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Holds the voice at its position; Resume continues from there.
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    // The global pause, over every voice, current and future.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
    // 0..1 (clamped), applied on top of every voice's volume.
    virtual void SetMasterVolume(float volume) = 0;

    virtual VoiceState State(VoiceId voice) const = 0;
    // Seconds into the clip (within the current loop); 0 for a stopped voice.
    virtual double Position(VoiceId voice) const = 0;

    // Called once a frame with the frame's unscaled time in engine ticks.
    virtual void Advance(int64_t ticks) = 0;
};

}  // namespace engine
