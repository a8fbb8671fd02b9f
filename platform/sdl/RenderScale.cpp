/*
 * Counts runs of late and early frames and moves the scale one step when a run is full. At most
 * one of the two counters is above zero at a time.
 */
#include "platform/sdl/RenderScale.h"

#include <algorithm>

namespace platform {

RenderScale::RenderScale(const Policy& policy) : m_policy(policy) {
    m_policy.minScale = std::clamp(m_policy.minScale, 0.05f, 1.0f);
    // Uses the minimum clamped just above, because std::clamp needs its low bound not to exceed
    // its high one.
    m_policy.maxScale = std::clamp(m_policy.maxScale, m_policy.minScale, 1.0f);
    m_policy.lateRun = std::max(m_policy.lateRun, 1);
    m_policy.earlyRun = std::max(m_policy.earlyRun, 1);
    Reset();
}

void RenderScale::Reset() {
    m_scale = m_policy.maxScale;
    m_lateFrames = 0;
    m_earlyFrames = 0;
}

float RenderScale::AddFrame(Duration frameTime) {
    if (frameTime > m_policy.late) {
        m_earlyFrames = 0;
        if (++m_lateFrames >= m_policy.lateRun) {
            m_scale = std::max(m_policy.minScale, m_scale - m_policy.dropStep);
            // The next step needs a full new run: by default the third late frame gives 0.9 and
            // the sixth 0.8.
            m_lateFrames = 0;
        }
    } else if (frameTime < m_policy.early) {
        m_lateFrames = 0;
        if (++m_earlyFrames >= m_policy.earlyRun) {
            m_scale = std::min(m_policy.maxScale, m_scale + m_policy.riseStep);
            m_earlyFrames = 0;
        }
    } else {
        m_lateFrames = 0;
        m_earlyFrames = 0;
    }
    return m_scale;
}

}  // namespace platform
