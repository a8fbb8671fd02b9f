#pragma once
// Frame time. Game time is kept in integer ticks (1/705,600,000 s, which divides every common
// frame rate exactly), so thirty frames of 1/60 s are exactly half a second.
//
// Seconds given as a float stand for the decimal they were written as: 0.3f is 0.3 s (18
// frames of 1/60 s), not the 0.300000012 s the float holds, so a time written as a decimal in
// code or in scene data (float fields) ends in the frame it says.

#include <concepts>
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr int64_t kTicksPerSecond = 705'600'000;

    // Rounded to the nearest tick; 0 for negatives and NaN.
    static int64_t ToTicks(double seconds);
    static int64_t ToTicks(float seconds) { return ToTicks(DecimalSeconds(seconds)); }
    template <std::integral I>
    static int64_t ToTicks(I seconds) {
        return ToTicks(double(seconds));
    }
    // The shortest decimal that reads back as `seconds` (0.3f gives 0.3).
    static double DecimalSeconds(float seconds);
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
    static int64_t unscaledTicks() { return s_unscaledTicks; }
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
