#pragma once
// DebugDraw: what --debug-draw shows over the game for people who author maps: trigger volumes
// (orange) and solid colliders (green) as boxes, paths (cyan) as polylines through their
// samples, every virtual camera as a small pyramid along its view (the live one white, the
// others grey), and the frame timings as a bar graph along the top of the screen (one bar per
// drawn frame, a line at 16.7 ms).

#include "platform/sdl/gl/GlRenderer.h"

#include <chrono>
#include <cstddef>
#include <vector>

namespace skillet {

// Appends the world-space lines of the current world's scenes.
void CollectDebugLines(std::vector<platform::DebugLine>& lines);

class FrameTimeGraph {
public:
    static constexpr size_t kFrames = 120;

    void Add(std::chrono::nanoseconds frameTime);
    // Bars in reference pixels (720 x 1280, origin bottom left).
    void AppendQuads(std::vector<platform::UiQuad>& quads) const;

private:
    std::vector<float> m_ms = std::vector<float>(kFrames, 0.0f);
    size_t m_next = 0;
};

}  // namespace skillet
