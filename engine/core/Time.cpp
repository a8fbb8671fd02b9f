#include "engine/core/Time.h"

#include <charconv>
#include <cmath>

namespace engine {

int64_t Time::ToTicks(double seconds) {
    if (!(seconds > 0.0)) return 0;  // negatives and NaN
    const double t = seconds * double(kTicksPerSecond);
    if (t >= 9.0e18) return INT64_MAX / 2;
    return std::llround(t);
}

double Time::DecimalSeconds(float seconds) {
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, seconds);
    double decimal = double(seconds);
    if (written.ec == std::errc()) std::from_chars(text, written.ptr, decimal);
    return decimal;
}

void Time::Reset() {
    s_ticks = s_unscaledTicks = s_deltaTicks = s_unscaledDeltaTicks = 0;
    s_frameCount = 0;
    s_timeScale = 1.0f;
}

void Time::BeginFrame(double unscaledDeltaSeconds) {
    s_unscaledDeltaTicks = ToTicks(unscaledDeltaSeconds);
    s_deltaTicks =
        s_timeScale == 1.0f ? s_unscaledDeltaTicks : std::llround(double(s_unscaledDeltaTicks) * double(s_timeScale));
    s_ticks += s_deltaTicks;
    s_unscaledTicks += s_unscaledDeltaTicks;
    ++s_frameCount;
}

}  // namespace engine
