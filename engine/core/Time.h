#pragma once
// Frame time. Game time is kept in integer ticks (1/705,600,000 s, which divides every common
// frame rate exactly), so thirty frames of 1/60 s are exactly half a second. Each world keeps
// its own clock; Time reads the current world's (zero without one).
//
// Seconds given as a float stand for the decimal they were written as: 0.3f is 0.3 s (18
// frames of 1/60 s), not the 0.300000012 s the float holds, so a time written as a decimal in
// code or in scene data (float fields) ends in the frame it says.

#include <concepts>
#include <cstdint>

namespace engine {

// The clock of one world.
struct TimeState {
    int64_t ticks = 0;
    int64_t unscaledTicks = 0;
    int64_t deltaTicks = 0;
    int64_t unscaledDeltaTicks = 0;
    uint64_t frameCount = 0;
    float timeScale = 1.0f;
};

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
    static float deltaTime() { return float(ToSeconds(State().deltaTicks)); }
    static float unscaledDeltaTime() { return float(ToSeconds(State().unscaledDeltaTicks)); }
    // Scaled game time since the world started, in seconds and in ticks.
    static double time() { return ToSeconds(State().ticks); }
    static int64_t ticks() { return State().ticks; }
    static int64_t deltaTicks() { return State().deltaTicks; }
    static int64_t unscaledDeltaTicks() { return State().unscaledDeltaTicks; }
    static double unscaledTime() { return ToSeconds(State().unscaledTicks); }
    static int64_t unscaledTicks() { return State().unscaledTicks; }
    // Frames started since the world began; the first frame is 1.
    static uint64_t frameCount() { return State().frameCount; }
    // The frame running now (or the last one), counting from 0 as the testers' tools and the
    // log's f= do; 0 also before the first.
    static uint64_t frameIndex() {
        const uint64_t started = frameCount();
        return started == 0 ? 0 : started - 1;
    }

    static float timeScale() { return State().timeScale; }
    // On the current world; nothing without one.
    static void SetTimeScale(float scale);

private:
    friend class World;
    static const TimeState& State();
    static void BeginFrame(TimeState& state, double unscaledDeltaSeconds);
};

}  // namespace engine
