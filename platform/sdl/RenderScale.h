#pragma once
// RenderScale: the scale of the 3D pass of shown frames, steered by how long they take (render
// begin to the swap's return). A run of late frames drops it a step; a long run of early ones
// raises it a smaller step; frames between the two marks leave it alone and end either run, so
// it does not swing back and forth around one frame time. It stays within [minScale, maxScale].
// The marks sit under a 60 Hz frame (16.7 ms): late leaves room for the swap's jitter, early
// for the cost of the next step up. The UI and screenshots do not use it.

#include <chrono>

namespace platform {

class RenderScale {
public:
    using Duration = std::chrono::nanoseconds;

    struct Policy {
        Duration late{std::chrono::microseconds(16'000)};   // slower than this is late
        Duration early{std::chrono::microseconds(13'500)};  // faster than this is early
        int lateRun = 3;                                    // late frames in a row that drop the scale
        int earlyRun = 45;                                  // early frames in a row that raise it
        float dropStep = 0.1f;
        float riseStep = 0.05f;
        float minScale = 0.6f;
        float maxScale = 1.0f;
    };

    RenderScale() : RenderScale(Policy{}) {}
    explicit RenderScale(const Policy& policy);

    // Notes one shown frame drawn at the current scale; returns the scale for the next.
    float AddFrame(Duration frameTime);
    float scale() const { return m_scale; }
    void Reset();

private:
    Policy m_policy;
    float m_scale = 1.0f;
    int m_lateFrames = 0;
    int m_earlyFrames = 0;
};

}  // namespace platform
