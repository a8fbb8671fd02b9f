#pragma once
// VoiceLimiter: the rule a backend applies to effect voices (music is never limited):
//   - at most `maxEffects` sound at once: a further start stops the oldest voice of the same clip,
//     or failing that the oldest effect;
//   - one start of a clip per frame: a second start of the same clip before the next Advance
//     gets the voice the first one made instead of a copy.
// The backend asks Admit before it starts an effect, tells Started after, and calls NewFrame from
// its Advance. Voices the backend ended (stopped, finished) are dropped through the `live` test
// given to Admit, so nothing else has to be reported.

#include "engine/ports/AudioBackend.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

struct VoiceLimits {
    size_t maxEffects = 0;          // 0: no limit
    bool oneStartPerFrame = false;  // a clip starts at most once between two Advance calls
    // The game's limits: eight effects beside the music, one start of a clip per frame.
    static VoiceLimits Game() { return {8, true}; }
};

class VoiceLimiter {
public:
    explicit VoiceLimiter(VoiceLimits limits = {}) : m_limits(limits) {}

    struct Admission {
        VoiceId reuse = kNoVoice;  // not kNoVoice: answer with this voice, start nothing
        VoiceId evict = kNoVoice;  // not kNoVoice: stop this voice first
    };
    Admission Admit(const AudioClip* clip, const std::function<bool(VoiceId)>& live);
    void Started(VoiceId voice, const AudioClip* clip);
    void NewFrame() { m_startedThisFrame.clear(); }
    void Clear();

    const VoiceLimits& limits() const { return m_limits; }
    // Effect voices counted, oldest first (live at the last Admit, or started since).
    size_t effectCount() const { return m_effects.size(); }

private:
    struct Entry {
        VoiceId voice = kNoVoice;
        const AudioClip* clip = nullptr;
    };
    VoiceLimits m_limits;
    std::vector<Entry> m_effects;           // start order
    std::vector<Entry> m_startedThisFrame;  // with oneStartPerFrame
};

}  // namespace engine
