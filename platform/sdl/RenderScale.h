#pragma once
// RenderScale: the scale of the 3D pass of shown frames, steered by how long they take (render
// begin to the swap's return). A run of late frames drops it a step; a long run of early ones
// raises it a smaller step; frames between the two marks leave it alone and end either run, so
// it does not swing back and forth around one frame time. It stays within [minScale, maxScale].
//
// A drop must pay: the frames after it (judgeRun of them) are compared with the running average
// before it, and when they are not at least minGain faster, the frame time does not hang on the
// scale (the time goes to the swap, the driver, other work) and the drop is undone: the scale goes
// back up and does not drop below that level again for holdFrames frames. judgeRun 0 drops on
// late runs alone. The UI and screenshots do not use it.

#include <chrono>

namespace platform {

class RenderScale {
public:
    using Duration = std::chrono::nanoseconds;

    struct Policy {
        Duration late{std::chrono::microseconds(13'000)};  // slower than this is late
        Duration early{std::chrono::microseconds(9'000)};  // faster than this is early
        int lateRun = 3;                                   // late frames in a row that drop the scale
        int earlyRun = 45;                                 // early frames in a row that raise it
        float dropStep = 0.1f;
        float riseStep = 0.05f;
        float minScale = 0.6f;
        float maxScale = 1.0f;
        int judgeRun = 30;      // frames after a drop that judge it (0: no judging)
        float minGain = 0.05f;  // the share of frame time a drop must save to stay
        int holdFrames = 600;   // how long an undone drop bars that step
    };

    RenderScale() : RenderScale(Policy{}) {}
    explicit RenderScale(const Policy& policy);

    // Notes one shown frame drawn at the current scale; returns the scale for the next.
    float AddFrame(Duration frameTime);
    float scale() const { return m_scale; }
    void Reset();

private:
    void CountRuns(Duration frameTime);
    void Judge(Duration frameTime);
    float Floor() const { return m_holdLeft > 0 ? m_heldFloor : m_policy.minScale; }

    Policy m_policy;
    float m_scale = 1.0f;
    int m_lateFrames = 0;
    int m_earlyFrames = 0;
    double m_averageMs = 0.0;  // running average of the frame time, over about 32 frames
    bool m_haveAverage = false;
    // The drop being judged: the scale before it, the average then, the frames seen since.
    bool m_judging = false;
    float m_scaleBefore = 1.0f;
    double m_averageBeforeMs = 0.0;
    double m_judgedSumMs = 0.0;
    int m_judgedFrames = 0;
    // An undone drop: the scale it came back to is the floor for holdLeft more frames.
    float m_heldFloor = 1.0f;
    int m_holdLeft = 0;
};

}  // namespace platform
