/*
 * Keeps a list of one-shot timers in engine ticks and fires the due ones each time the world steps
 * the clock. Callbacks may set or cancel timers while they run, and Advance is arranged around
 * that.
 */
#include "platform/sdk/local/ServiceClock.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace platform {

ServiceClock::TimerId ServiceClock::After(double seconds, std::function<void()> fn) {
    // NaN, infinite and negative delays count as 0.
    const double s = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    const TimerId id = ++m_lastId;
    m_timers.push_back(Timer{id, m_now + std::max<int64_t>(1, engine::Time::ToTicks(s)), std::move(fn)});
    return id;
}

void ServiceClock::Cancel(TimerId id) {
    std::erase_if(m_timers, [id](const Timer& t) { return t.id == id; });
}

double ServiceClock::NowSeconds() const {
    return engine::Time::ToSeconds(m_now);
}

void ServiceClock::Advance(int64_t ticks) {
    m_now += std::max<int64_t>(0, ticks);
    // Timers set by a callback get ids above this mark and are passed over, so one that keeps
    // setting itself again cannot hold the loop forever.
    const TimerId lastBefore = m_lastId;
    for (;;) {
        // The earliest due timer set before this step; ties keep the order they were set in.
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->id > lastBefore || it->due > m_now) continue;
            // With A due at 5, B at 3 and C at 5, set in that order, a step that reaches 5 fires
            // B, A, C.
            if (next == m_timers.end() || it->due < next->due || (it->due == next->due && it->id < next->id)) next = it;
        }
        if (next == m_timers.end()) return;
        // The entry is taken out before the call because fn may change m_timers and invalidate the
        // iterator; the next round searches afresh.
        std::function<void()> fn = std::move(next->fn);
        m_timers.erase(next);
        if (fn) fn();
    }
}

void ServiceClockSystem::Step(engine::World&) {
    m_clock->Advance(engine::Time::unscaledDeltaTicks());
}

}  // namespace platform
