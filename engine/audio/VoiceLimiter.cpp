/*
 * Settles what a new effect may do from two lists, the counted effects and this frame's starts.
 * Admit prunes ended voices and answers with reuse, evict or neither; a voice is counted once
 * Started reports it.
 */
#include "engine/audio/VoiceLimiter.h"

#include <algorithm>

namespace engine {

VoiceLimiter::Admission VoiceLimiter::Admit(const AudioClip* clip, const std::function<bool(VoiceId)>& live) {
    std::erase_if(m_effects, [&](const Entry& e) { return !live(e.voice); });
    Admission admission;
    if (m_limits.oneStartPerFrame) {
        for (const Entry& e : m_startedThisFrame)
            if (e.clip == clip && live(e.voice)) {
                admission.reuse = e.voice;
                return admission;
            }
    }
    if (m_limits.maxEffects == 0 || m_effects.size() < m_limits.maxEffects) return admission;
    auto same = std::find_if(m_effects.begin(), m_effects.end(), [clip](const Entry& e) { return e.clip == clip; });
    // The limit is nonzero and reached here, so the list has an entry and begin() is valid. Start
    // order makes the first match the clip's oldest voice.
    auto victim = same != m_effects.end() ? same : m_effects.begin();
    admission.evict = victim->voice;
    m_effects.erase(victim);
    return admission;
}

void VoiceLimiter::Started(VoiceId voice, const AudioClip* clip) {
    if (voice == kNoVoice) return;
    m_effects.push_back({voice, clip});
    if (m_limits.oneStartPerFrame) m_startedThisFrame.push_back({voice, clip});
}

void VoiceLimiter::Clear() {
    m_effects.clear();
    m_startedThisFrame.clear();
}

}  // namespace engine
