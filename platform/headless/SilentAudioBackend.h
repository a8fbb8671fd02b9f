#pragma once
// SilentAudioBackend: plays nothing but keeps honest time. A voice advances by the frame time
// it is given and ends (non-looping) once its position reaches the clip's length, exactly, in
// engine ticks; a looping voice wraps. For headless runs and tests; the inspection calls at the
// bottom show what a real output would be doing. Effect voices follow the given VoiceLimits.
//
// It records, with the frame (Time::frameIndex), every voice it starts and every looping or music
// voice stopped by a call, newest last, the last kRecordLimit of them: what a tester's dump and the
// game's tests read.

#include "engine/audio/VoiceLimiter.h"
#include "engine/ports/AudioBackend.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class SilentAudioBackend final : public engine::AudioBackend {
public:
    // At most `maxVoices` voices at once (a mixer's channel count); further plays are refused.
    explicit SilentAudioBackend(size_t maxVoices = 64, engine::VoiceLimits limits = {})
        : m_maxVoices(maxVoices), m_limiter(limits) {}

    engine::VoiceId Play(std::shared_ptr<const engine::AudioClip> clip, const engine::VoiceParams& params) override;
    void Stop(engine::VoiceId voice) override;
    void StopAll() override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    void Pause(engine::VoiceId voice) override;
    void Resume(engine::VoiceId voice) override;
    void PauseAll() override { m_pausedAll = true; }
    void ResumeAll() override { m_pausedAll = false; }
    void SetMasterVolume(float volume) override;
    engine::VoiceState State(engine::VoiceId voice) const override;
    double Position(engine::VoiceId voice) const override;
    void Advance(int64_t ticks) override;

    // --- inspection ---
    size_t VoiceCount() const { return m_index.size(); }
    size_t maxVoices() const { return m_maxVoices; }
    int64_t PositionTicks(engine::VoiceId voice) const;
    // The voice's own volume and the one heard (times the master volume); 0 when stopped.
    float Volume(engine::VoiceId voice) const;
    float EffectiveVolume(engine::VoiceId voice) const;
    float masterVolume() const { return m_masterVolume; }
    bool pausedAll() const { return m_pausedAll; }
    const engine::AudioClip* Clip(engine::VoiceId voice) const;
    const engine::VoiceLimiter& limiter() const { return m_limiter; }

    struct Record {
        enum class Kind : uint8_t { Start, Stop };
        uint64_t frame = 0;
        Kind kind = Kind::Start;
        std::string clip;  // the clip's name
        engine::VoiceGroup group = engine::VoiceGroup::Effect;
        bool loop = false;
    };
    static constexpr size_t kRecordLimit = 256;
    const std::deque<Record>& records() const { return m_records; }

private:
    struct Voice {
        engine::VoiceId id = engine::kNoVoice;
        std::shared_ptr<const engine::AudioClip> clip;
        int64_t length = 0;
        int64_t position = 0;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
        engine::VoiceGroup group = engine::VoiceGroup::Effect;
    };
    void Remember(Record::Kind kind, const Voice& v);
    // Ends the voice without a record (its clip ran out).
    void Drop(engine::VoiceId voice);
    // O(1) through the index: a frame that asks every source about its voice costs time linear
    // in the sources.
    Voice* Find(engine::VoiceId voice);
    const Voice* Find(engine::VoiceId voice) const;
    // Drops the stopped voices from the list and renumbers the index.
    void Compact();

    std::vector<Voice> m_voices;                          // start order; a stopped voice has id kNoVoice until Compact
    std::unordered_map<engine::VoiceId, size_t> m_index;  // live voice -> place in m_voices
    size_t m_maxVoices;
    engine::VoiceId m_nextId = 1;
    float m_masterVolume = 1.0f;
    bool m_pausedAll = false;
    engine::VoiceLimiter m_limiter;
    std::deque<Record> m_records;
};

}  // namespace platform
