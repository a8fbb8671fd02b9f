/*
 * Mixes voices into 16-bit output and lets another thread steer them through flags and targets.
 * The control calls only record what is wanted; Mix applies it at the next buffer, summing into
 * the float buffer m_acc and passing each sum through Limit. A voice leaves in two steps: mixing
 * marks it ended, then Collect removes it.
 */
#include "platform/sdl/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Call with m_mutex held, and drop the pointer before unlocking: Start and Collect can move the
// voices. With duplicate ids the first match is taken.
VoiceMixer::Voice* VoiceMixer::Find(uint64_t id) {
    for (Voice& v : m_voices)
        if (v.id == id) return &v;
    return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::Find(uint64_t id) const {
    for (const Voice& v : m_voices)
        if (v.id == id) return &v;
    return nullptr;
}

bool VoiceMixer::Start(uint64_t id, MixSamples samples, float gain, bool loop, bool paused, uint64_t* startFrame) {
    // Less than one whole frame is refused, which also means a looping voice has a sample to
    // return to.
    if (!samples || samples->size() < size_t(m_channels)) return false;
    std::lock_guard lock(m_mutex);
    // Read under the same lock that adds the voice, so the next Mix begins at exactly this frame.
    if (startFrame) *startFrame = m_mixedFrames;
    Voice v;
    v.id = id;
    v.samples = std::move(samples);
    v.gain = v.target = gain;  // a sound starts at its level; its own attack shapes it
    v.loop = loop;
    v.paused = paused;
    m_voices.push_back(std::move(v));
    return true;
}

void VoiceMixer::Stop(uint64_t id) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = Find(id)) v->stopping = true;
}

void VoiceMixer::StopAll() {
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices) v.stopping = true;
}

void VoiceMixer::SetGain(uint64_t id, float gain) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = Find(id)) v->target = gain;
}

void VoiceMixer::SetPaused(uint64_t id, bool paused) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = Find(id)) v->paused = paused;
}

// Kept apart from each voice's own flag, so resuming all leaves a singly paused voice paused.
void VoiceMixer::SetAllPaused(bool paused) {
    std::lock_guard lock(m_mutex);
    m_allPaused = paused;
}

bool VoiceMixer::IsLive(uint64_t id) const {
    std::lock_guard lock(m_mutex);
    const Voice* v = Find(id);
    return v && !v->ended && !v->stopping;
}

void VoiceMixer::Collect() {
    // Declared before the lock, so it is destroyed after the lock is released and Mix does not
    // wait while sample data is freed.
    std::vector<Voice> gone;  // freed outside the lock
    std::lock_guard lock(m_mutex);
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        if (it->ended) {
            gone.push_back(std::move(*it));
            it = m_voices.erase(it);
        } else {
            ++it;
        }
    }
}

size_t VoiceMixer::voiceCount() const {
    std::lock_guard lock(m_mutex);
    return m_voices.size();
}

uint64_t VoiceMixer::mixedFrames() const {
    std::lock_guard lock(m_mutex);
    return m_mixedFrames;
}

int16_t VoiceMixer::Limit(float v) {
    // Below the knee the sum passes as it is; above, it bends smoothly towards full scale and
    // never reaches it, so voices that meet at their peaks do not clip.
    constexpr float kKnee = 24000.0f;
    constexpr float kRoom = 32767.0f - kKnee;
    const float a = std::abs(v);
    if (a <= kKnee) return int16_t(std::lrint(v));
    // The curve meets the straight part at the knee without a step: a sum of 32767 gives 24000 +
    // 8767 * tanh(1), about 30677. For huge sums tanh rounds to 1, hence the cap at 32766.
    const float bent = kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
    return int16_t(std::lrint(std::copysign(std::min(bent, 32766.0f), v)));
}

void VoiceMixer::MixVoice(Voice& v, float* acc, size_t samples) {
    const int16_t* data = v.samples->data();
    const size_t length = v.samples->size();
    const float end = v.stopping ? 0.0f : v.target;
    // The ramp runs per sample, not per frame: fading from 1 to 0 over 512 stereo frames takes
    // 1024 steps of -1/1024.
    const float step = (end - v.gain) / float(samples);
    float gain = v.gain;
    size_t pos = v.position;
    for (size_t i = 0; i < samples; ++i) {
        // Tested before reading, so a voice whose last sample fills the buffer exactly is marked
        // ended in the next one.
        if (pos >= length) {
            if (!v.loop) {
                v.ended = true;
                break;
            }
            pos = 0;
        }
        acc[i] += float(data[pos++]) * gain;
        gain += step;
    }
    v.position = pos;
    // Set to the exact goal, so rounding in the steps does not build up across buffers.
    v.gain = end;
    if (v.stopping) v.ended = true;
}

void VoiceMixer::Mix(int16_t* out, size_t frames) {
    const size_t samples = frames * size_t(m_channels);
    std::lock_guard lock(m_mutex);
    if (m_acc.size() < samples) m_acc.resize(samples);
    float* acc = m_acc.data();
    std::fill(acc, acc + samples, 0.0f);
    for (Voice& v : m_voices) {
        if (v.ended) continue;
        // A paused voice holds its place; one stopped while paused ends without a sound.
        if (v.paused || m_allPaused) {
            if (v.stopping) v.ended = true;
            continue;
        }
        MixVoice(v, acc, samples);
    }
    for (size_t i = 0; i < samples; ++i) out[i] = Limit(acc[i]);
    // Advances even when nothing sounds, so the counter follows the output and not the voices.
    m_mixedFrames += frames;
}

}  // namespace platform
