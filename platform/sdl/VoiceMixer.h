#pragma once
// VoiceMixer: adds the playing voices into the output buffer, on the audio device's thread. A
// voice plays 16-bit interleaved samples already in the device's format (rate and channels), so
// mixing is a multiply-add per sample; a looping voice runs from its last sample into its first.
// The sum passes a soft limiter: loud voices that meet bend below full scale instead of clipping.
// A gain change ramps across the next buffer and a stop fades the voice out over it, so neither
// clicks. The main thread changes voices through the calls below; one mutex guards them against
// Mix. Ended voices are only marked: Collect() drops them on the main thread, so the callback
// never frees memory.
//
// The sample counter counts the frames mixed since the start: a voice started now is heard from
// the frame it reads, which the backend logs with every play so a capture can be lined up.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

using MixSamples = std::shared_ptr<const std::vector<int16_t>>;

class VoiceMixer {
public:
    // `channels`: interleaved channels of the output (and of every voice's samples).
    explicit VoiceMixer(int channels) : m_channels(channels > 0 ? channels : 1) {}

    // Adds a voice; false (nothing added) for empty samples. *startFrame (when given) is the
    // sample counter the voice's first sample is mixed at.
    bool Start(uint64_t id, MixSamples samples, float gain, bool loop, bool paused, uint64_t* startFrame = nullptr);
    void Stop(uint64_t id);  // fades out over the next buffer
    void StopAll();
    void SetGain(uint64_t id, float gain);
    void SetPaused(uint64_t id, bool paused);
    void SetAllPaused(bool paused);
    // Still sounding (also while paused; not once ended or stopped).
    bool IsLive(uint64_t id) const;
    // Drops the voices that ended or faded out.
    void Collect();
    size_t voiceCount() const;
    uint64_t mixedFrames() const;
    int channels() const { return m_channels; }

    // Overwrites `frames` frames of `out` with the mix (the device callback).
    void Mix(int16_t* out, size_t frames);

private:
    struct Voice {
        uint64_t id = 0;
        MixSamples samples;
        size_t position = 0;  // in samples (frames x channels)
        float gain = 1.0f;    // what the last buffer ended at
        float target = 1.0f;
        bool loop = false;
        bool paused = false;
        bool stopping = false;
        bool ended = false;
    };
    Voice* Find(uint64_t id);
    const Voice* Find(uint64_t id) const;
    void MixVoice(Voice& v, float* acc, size_t samples);
    // The sum as a sample: as it is up to a knee, bent softly below full scale above it.
    static int16_t Limit(float v);

    const int m_channels;
    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    std::vector<float> m_acc;
    uint64_t m_mixedFrames = 0;
    bool m_allPaused = false;
};

}  // namespace platform
