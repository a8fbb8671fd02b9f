#pragma once
// FrameClock: how many fixed steps of the world a drawn frame runs. Real time accumulates;
// each whole step of it is one World::Tick with the fixed frame time, so frame N means the same
// in a window and in a headless run. Ahead of real time it asks for none (the loop waits);
// after a stall it catches up at most `maxSteps` steps and lets the rest go, so the game slows
// down for a moment instead of spiralling.

#include <chrono>

namespace platform {

class FrameClock {
public:
    using Duration = std::chrono::nanoseconds;

    explicit FrameClock(Duration step = Duration(16'666'667), int maxSteps = 4) : m_step(step), m_maxSteps(maxSteps) {}

    // Adds `elapsed` real time and returns the steps to run now.
    int Advance(Duration elapsed);
    // Real time left until the next step is due.
    Duration UntilNextStep() const { return m_step - m_pending; }
    // Forgets the time gathered (after a pause in the background).
    void Reset() { m_pending = Duration(0); }

    Duration step() const { return m_step; }

private:
    Duration m_step;
    int m_maxSteps;
    Duration m_pending{0};
};

}  // namespace platform
