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
    // One line with the median and worst times of the shown frames, and one with the share of
    // the `steps` real-time steps that were drawn, the spread of the frame times to the swap's
    // return, the render scale of the 3D pass and its median triangles and draw calls (no frames
    // shown: no lines).
    void LogSummary(const platform::SdlRenderBackend& render, long long steps) const;

    const FrameTimeGraph& graph() const { return m_graph; }

private:
    static constexpr size_t kMaxFrames = 1 << 20;

    ProcessClock::time_point m_processStart;
    ProcessClock::time_point m_lastShown = ProcessClock::now();
    bool m_preloadShown = false;
    FrameTimeGraph m_graph;
    std::vector<std::chrono::nanoseconds> m_drawTimes;  // render begin to last draw, per shown frame
    std::vector<std::chrono::nanoseconds> m_showTimes;  // render begin to the swap's return
    std::vector<float> m_sceneScales;                   // of the 3D pass, per shown frame
    std::vector<size_t> m_triangles;                    // of the 3D pass's meshes, per shown frame
    std::vector<int> m_drawCalls;                       // of the 3D pass, per shown frame
};

}  // namespace skillet
