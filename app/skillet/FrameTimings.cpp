/*
 * Collects measurements after each swap and logs their spread at the end of the run. OnPresented
 * appends one entry to each of five lists in step, so they have the same length and LogSummary may
 * index them all once it knows that the draw times aren't empty. The figures read from the
 * renderer are those of its last frame, so OnPresented has to be called once per shown frame,
 * before the next one is drawn.
 */
#include "app/skillet/FrameTimings.h"

#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "platform/sdl/SdlRenderBackend.h"

#include <algorithm>

namespace skillet {

void FrameTimings::OnPresented(const platform::SdlRenderBackend& render, uint64_t frame) {
    const auto now = ProcessClock::now();
    m_graph.Add(now - m_lastShown);
    m_lastShown = now;
    // The lists stop growing at 1 << 20 = 1,048,576 frames, which bounds the memory of a long run;
    // the graph and the Preload note below go on.
    if (m_drawTimes.size() < kMaxFrames) {
        m_drawTimes.push_back(render.lastDrawTime());
        m_showTimes.push_back(render.lastShowTime());
        m_sceneScales.push_back(render.lastSceneScale());
        const platform::RenderStats& stats = render.lastStats();
        m_triangles.push_back(stats.meshTriangles);
        m_drawCalls.push_back(stats.meshDrawCalls + stats.particleDrawCalls);
    }
    // The flag is tested first, so once the note is logged no later frame looks the scene up
    // again.
    if (m_preloadShown || !engine::Scenes::GetByName("Preload").IsLoaded()) return;
    m_preloadShown = true;
    const auto ms = std::chrono::duration<double, std::milli>(now - m_processStart).count();
    engine::Log::Info("[skillet] first frame of Preload shown {0:.1f} ms after start (frame {1})", ms, frame);
}

void FrameTimings::LogSummary(const platform::SdlRenderBackend& render, long long steps) const {
    if (m_drawTimes.empty() || m_showTimes.empty()) return;
    // Sorting works on copies, as the method is const and the lists stay in frame order. A median
    // is the entry at size / 2, the upper of the two middle ones for an even count: index 2 of 4
    // frames.
    std::vector<std::chrono::nanoseconds> times = m_drawTimes;
    std::vector<std::chrono::nanoseconds> showTimes = m_showTimes;
    std::sort(times.begin(), times.end());
    std::sort(showTimes.begin(), showTimes.end());
    auto ms = [](std::chrono::nanoseconds t) { return std::chrono::duration<double, std::milli>(t).count(); };
    const platform::RenderStats& last = render.lastStats();
    engine::Log::Info(
        "[skillet] {0} frames shown; render begin to last draw: median {1:.3f} ms, max {2:.3f} ms; to the swap's "
        "return: median {3:.3f} ms; last frame: {4} 3D draw calls, {5} UI draw calls",
        times.size(), ms(times[times.size() / 2]), ms(times.back()), ms(showTimes[showTimes.size() / 2]),
        last.meshDrawCalls + last.particleDrawCalls, last.uiDrawCalls);
    std::vector<float> scales = m_sceneScales;
    std::sort(scales.begin(), scales.end());
    std::vector<size_t> triangles = m_triangles;
    std::vector<int> drawCalls = m_drawCalls;
    std::sort(triangles.begin(), triangles.end());
    std::sort(drawCalls.begin(), drawCalls.end());
    // With 200 frames this is index 190, the entry that has 190 of the sorted times before it.
    const size_t p95 = std::min(showTimes.size() - 1, showTimes.size() * 95 / 100);
    engine::Log::Info(
        "[skillet] {0} of {1} real-time steps drawn; frame to the swap's return: min {2:.3f} ms, median {3:.3f} ms, "
        "95th percentile {4:.3f} ms; 3D render scale: min {5:.2f}, median {6:.2f}, max {7:.2f}; 3D pass per frame: "
        "median {8} triangles (max {9}), median {10} draw calls (max {11})",
        showTimes.size(), steps, ms(showTimes.front()), ms(showTimes[showTimes.size() / 2]), ms(showTimes[p95]),
        scales.front(), scales[scales.size() / 2], scales.back(), triangles[triangles.size() / 2], triangles.back(),
        drawCalls[drawCalls.size() / 2], drawCalls.back());
}

}  // namespace skillet
