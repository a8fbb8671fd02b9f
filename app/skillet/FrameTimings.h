#pragma once
// FrameTimings: the timing probes of a windowed run. After every swap it notes the time since
// the last one (for the --debug-draw graph), the draw and show times of the frame (logged at the
// end for the measurements in the README) and, once, how long after the process start the first
// Preload frame was shown.

#include "app/skillet/Options.h"
#include "app/skillet/tools/DebugDraw.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace platform {
class SdlRenderBackend;
}

namespace skillet {

class FrameTimings {
public:
    explicit FrameTimings(ProcessClock::time_point processStart) : m_processStart(processStart) {}

    // After `render` has shown frame `frame`.
    void OnPresented(const platform::SdlRenderBackend& render, uint64_t frame);
    // One line with the median and worst times of the shown frames (none: no line).
    void LogSummary(const platform::SdlRenderBackend& render) const;

    const FrameTimeGraph& graph() const { return m_graph; }

private:
    static constexpr size_t kMaxFrames = 1 << 20;

    ProcessClock::time_point m_processStart;
    ProcessClock::time_point m_lastShown = ProcessClock::now();
    bool m_preloadShown = false;
    FrameTimeGraph m_graph;
    std::vector<std::chrono::nanoseconds> m_drawTimes;  // render begin to last draw, per shown frame
    std::vector<std::chrono::nanoseconds> m_showTimes;  // render begin to the swap's return
};

}  // namespace skillet
