/*
 * Simulates audio playback by moving voice positions forward in ticks, with no sound produced.
 * Play appends a voice to m_voices and enters its place in m_index, through which the other calls
 * find it by id. Stopping only blanks the entry and removes it from the index, so places stay
 * valid until Compact closes the gaps. Advance, meant to be called once a frame, opens the
 * limiter's new frame, moves the voices, ends those that ran out and compacts.
 */
#include "platform/headless/SilentAudioBackend.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace platform {

// The pointer is good only until m_voices grows, is compacted or is cleared. Stopped and unknown
// ids both give null, which the setters ignore.
SilentAudioBackend::Voice* SilentAudioBackend::Find(engine::VoiceId voice) {
    auto it = m_index.find(voice);
    return it == m_index.end() ? nullptr : &m_voices[it->second];
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(engine::VoiceId voice) const {
    auto it = m_index.find(voice);
    return it == m_index.end() ? nullptr : &m_voices[it->second];
}

void SilentAudioBackend::Compact() {
    // Each live voice has one index entry, so equal sizes mean there are no blanked entries to
    // remove.
    if (m_voices.size() == m_index.size()) return;
    std::erase_if(m_voices, [](const Voice& v) { return v.id == engine::kNoVoice; });
    for (size_t i = 0; i < m_voices.size(); ++i) m_index[m_voices[i].id] = i;
}

void SilentAudioBackend::Remember(Record::Kind kind, const Voice& v) {
    if (m_records.size() == kRecordLimit) m_records.pop_front();
    m_records.push_back(
        Record{engine::Time::frameIndex(), kind, v.clip ? v.clip->name() : std::string(), v.group, v.loop});
}

engine::VoiceId SilentAudioBackend::Play(std::shared_ptr<const engine::AudioClip> clip,
                                         const engine::VoiceParams& params) {
    if (!clip) return engine::kNoVoice;
    // Only effects pass through the limiter. It may answer with a voice already playing, whose id
    // is returned with no new start recorded, or name one to stop first, which also frees a place
    // for the count below.
    if (params.group == engine::VoiceGroup::Effect) {
        const auto admission = m_limiter.Admit(clip.get(), [this](engine::VoiceId id) { return m_index.contains(id); });
        if (admission.reuse != engine::kNoVoice) return admission.reuse;
        if (admission.evict != engine::kNoVoice) Stop(admission.evict);
    }
    if (m_index.size() >= m_maxVoices) return engine::kNoVoice;
    // Stopped voices wait for the next frame's compaction; many stops between frames compact here.
    if (m_voices.size() >= 2 * m_maxVoices) Compact();
    // Reaching this point means fewer than m_maxVoices are live. With a limit of 64, the
    // compaction above runs at 128 entries, at least 65 of them stopped, so the list stays bounded
    // even if Advance is not called.
    Voice v;
    v.id = m_nextId++;
    // Read before the clip pointer is moved into the voice on the next line.
    v.length = clip->lengthTicks();
    v.clip = std::move(clip);
    v.volume = engine::ClampVolume(params.volume);
    v.loop = params.loop;
    v.group = params.group;
    if (v.group == engine::VoiceGroup::Effect) m_limiter.Started(v.id, v.clip.get());
    Remember(Record::Kind::Start, v);
    // The current size is the place the voice gets from push_back, so the index entry has to be
    // made first.
    m_index.emplace(v.id, m_voices.size());
    m_voices.push_back(std::move(v));
    return m_voices.back().id;
}

void SilentAudioBackend::Stop(engine::VoiceId voice) {
    // Recorded before Drop, which releases the clip and with it the name the record needs.
    // One-shot effects leave no stop record.
    if (const Voice* v = Find(voice); v && (v->loop || v->group == engine::VoiceGroup::Music))
        Remember(Record::Kind::Stop, *v);
    Drop(voice);
}

void SilentAudioBackend::Drop(engine::VoiceId voice) {
    auto it = m_index.find(voice);
    if (it == m_index.end()) return;
    // The entry is blanked, not erased, because erasing would shift the places held in m_index and
    // upset the loop in Advance that calls this.
    Voice& v = m_voices[it->second];
    v.id = engine::kNoVoice;
    v.clip.reset();
    m_index.erase(it);
}

void SilentAudioBackend::StopAll() {
    // Blanked entries are skipped, as their stop was dealt with earlier. m_nextId is not reset, so
    // ids from before stay unknown instead of naming new voices.
    for (const Voice& v : m_voices)
        if (v.id != engine::kNoVoice && (v.loop || v.group == engine::VoiceGroup::Music))
            Remember(Record::Kind::Stop, v);
    m_voices.clear();
    m_index.clear();
    m_limiter.Clear();
}

void SilentAudioBackend::SetVolume(engine::VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = engine::ClampVolume(volume);
}

void SilentAudioBackend::Pause(engine::VoiceId voice) {
    if (Voice* v = Find(voice)) v->paused = true;
}

void SilentAudioBackend::Resume(engine::VoiceId voice) {
    if (Voice* v = Find(voice)) v->paused = false;
}

void SilentAudioBackend::SetMasterVolume(float volume) {
    m_masterVolume = engine::ClampVolume(volume);
}

engine::VoiceState SilentAudioBackend::State(engine::VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) return engine::VoiceState::Stopped;
    // The global pause is kept apart from the voice's own flag, so a voice paused singly is still
    // paused after ResumeAll.
    return v->paused || m_pausedAll ? engine::VoiceState::Paused : engine::VoiceState::Playing;
}

int64_t SilentAudioBackend::PositionTicks(engine::VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->position : 0;
}

double SilentAudioBackend::Position(engine::VoiceId voice) const {
    return engine::Time::ToSeconds(PositionTicks(voice));
}

float SilentAudioBackend::Volume(engine::VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0.0f;
}

float SilentAudioBackend::EffectiveVolume(engine::VoiceId voice) const {
    return Volume(voice) * m_masterVolume;
}

const engine::AudioClip* SilentAudioBackend::Clip(engine::VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->clip.get() : nullptr;
}

void SilentAudioBackend::Advance(int64_t ticks) {
    // Comes before the early return, so the limiter sees a new frame even while everything is
    // paused or no time passes.
    m_limiter.NewFrame();
    if (m_pausedAll || ticks <= 0) return;
    for (Voice& v : m_voices) {
        if (v.paused || v.id == engine::kNoVoice) continue;
        // With length 100, position 90 and 30 ticks the sum is 120: a looping voice continues at
        // 20, any other is dropped. The length test also prevents a modulo by zero.
        v.position += ticks;
        // A looping voice wraps; an empty clip cannot loop and ends like any other.
        if (v.loop && v.length > 0) v.position %= v.length;
        if (v.position >= v.length && !(v.loop && v.length > 0)) Drop(v.id);
    }
    // Runs after the loop because it moves entries, which would invalidate the iteration.
    Compact();
}

}  // namespace platform
