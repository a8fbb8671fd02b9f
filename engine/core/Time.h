#pragma once
// Frame time. Game time is kept in integer ticks (1/705,600,000 s, which divides every common
// frame rate exactly), so thirty frames of 1/60 s are exactly half a second.

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr int64_t kTicksPerSecond = 705'600'000;

    static int64_t ToTicks(double seconds);
    static double ToSeconds(int64_t ticks) { return double(ticks) / double(kTicksPerSecond); }

    // Scaled frame time of this frame, in seconds.
    static float deltaTime() { return float(ToSeconds(s_deltaTicks)); }
    static float unscaledDeltaTime() { return float(ToSeconds(s_unscaledDeltaTicks)); }
    // Scaled game time since the world started, in seconds and in ticks.
    static double time() { return ToSeconds(s_ticks); }
    static int64_t ticks() { return s_ticks; }
    static int64_t deltaTicks() { return s_deltaTicks; }
    static int64_t unscaledDeltaTicks() { return s_unscaledDeltaTicks; }
    static double unscaledTime() { return ToSeconds(s_unscaledTicks); }
    // Frames started since the world began; the first frame is 1.
    static uint64_t frameCount() { return s_frameCount; }

    static float timeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }

private:
    friend class World;
    static void Reset();
    static void BeginFrame(double unscaledDeltaSeconds);

    static inline int64_t s_ticks = 0;
    static inline int64_t s_unscaledTicks = 0;
    static inline int64_t s_deltaTicks = 0;
    static inline int64_t s_unscaledDeltaTicks = 0;
    static inline uint64_t s_frameCount = 0;
    static inline float s_timeScale = 1.0f;
};

}  // namespace engine
