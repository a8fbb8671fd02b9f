/*
 * Turns seconds into whole ticks and moves a world's clock on by one frame, summing scaled and
 * unscaled time side by side.
 */
#include "engine/core/Time.h"

#include "engine/core/ShortestFloat.h"
#include "engine/core/World.h"

#include <cmath>

namespace engine {

int64_t Time::ToTicks(double seconds) {
    if (!(seconds > 0.0)) return 0;  // negatives and NaN
    const double t = seconds * double(kTicksPerSecond);
    // Keeps llround inside the int64 range, and leaves room to add to the result.
    if (t >= 9.0e18) return INT64_MAX / 2;
    return std::llround(t);
}

double Time::DecimalSeconds(float seconds) {
    return ShortestDecimal(seconds);
}

const TimeState& Time::State() {
    static const TimeState kNoWorld;
    const World* world = World::Current();
    return world ? world->m_time : kNoWorld;
}

void Time::SetTimeScale(float scale) {
    if (World* world = World::Current()) world->m_time.timeScale = scale < 0.0f ? 0.0f : scale;
}

void Time::BeginFrame(TimeState& s, double unscaledDeltaSeconds) {
    s.unscaledDeltaTicks = ToTicks(unscaledDeltaSeconds);
    // At scale 1 the ticks skip the rounding; at 0.5 a frame of 11,760,000 ticks counts 5,880,000.
    s.deltaTicks =
        s.timeScale == 1.0f ? s.unscaledDeltaTicks : std::llround(double(s.unscaledDeltaTicks) * double(s.timeScale));
    s.ticks += s.deltaTicks;
    s.unscaledTicks += s.unscaledDeltaTicks;
    ++s.frameCount;
}

}  // namespace engine
