#include "platform/sdl/RenderScale.h"

#include <algorithm>

namespace platform {

namespace {

double Milliseconds(RenderScale::Duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

RenderScale::RenderScale(const Policy& policy) : m_policy(policy) {
    m_policy.minScale = std::clamp(m_policy.minScale, 0.05f, 1.0f);
    m_policy.maxScale = std::clamp(m_policy.maxScale, m_policy.minScale, 1.0f);
    m_policy.lateRun = std::max(m_policy.lateRun, 1);
    m_policy.earlyRun = std::max(m_policy.earlyRun, 1);
    m_policy.judgeRun = std::max(m_policy.judgeRun, 0);
    m_policy.holdFrames = std::max(m_policy.holdFrames, 0);
    Reset();
}

void RenderScale::Reset() {
    m_scale = m_policy.maxScale;
    m_lateFrames = 0;
    m_earlyFrames = 0;
    m_haveAverage = false;
    m_judging = false;
    m_holdLeft = 0;
}

float RenderScale::AddFrame(Duration frameTime) {
    const double ms = Milliseconds(frameTime);
    m_averageMs = m_haveAverage ? m_averageMs + (ms - m_averageMs) / 32.0 : ms;
    m_haveAverage = true;
    if (m_holdLeft > 0) --m_holdLeft;
    if (m_judging) {
        Judge(frameTime);
    } else {
        CountRuns(frameTime);
    }
    return m_scale;
}

void RenderScale::CountRuns(Duration frameTime) {
    if (frameTime > m_policy.late) {
        m_earlyFrames = 0;
        if (++m_lateFrames >= m_policy.lateRun) {
            m_lateFrames = 0;
            const float dropped = std::max(Floor(), m_scale - m_policy.dropStep);
            if (dropped < m_scale && m_policy.judgeRun > 0) {
                m_judging = true;
                m_scaleBefore = m_scale;
                m_averageBeforeMs = m_averageMs;
                m_judgedSumMs = 0.0;
                m_judgedFrames = 0;
            }
            m_scale = dropped;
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
}

void RenderScale::Judge(Duration frameTime) {
    m_judgedSumMs += Milliseconds(frameTime);
    if (++m_judgedFrames < m_policy.judgeRun) return;
    m_judging = false;
    const double after = m_judgedSumMs / m_judgedFrames;
    if (after <= m_averageBeforeMs * (1.0 - double(m_policy.minGain))) return;  // it paid
    m_scale = m_scaleBefore;
    m_heldFloor = m_scaleBefore;
    m_holdLeft = m_policy.holdFrames;
}

}  // namespace platform
