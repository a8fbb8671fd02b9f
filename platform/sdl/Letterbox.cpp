/*
 * Scales the reference screen evenly into the window, and maps window points back through the
 * resulting rectangle.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

Letterbox Letterbox::Fit(glm::ivec2 window, glm::vec2 reference) {
    if (window.x <= 0 || window.y <= 0) return {};
    // The smaller ratio makes both sides fit: a 1080 x 1280 window gives min(1.5, 1) = 1, so 720 x
    // 1280 at x = 180.
    const float scale = std::min(window.x / reference.x, window.y / reference.y);
    const glm::ivec2 size{std::max(1, int(std::lround(reference.x * scale))),
                          std::max(1, int(std::lround(reference.y * scale)))};
    const glm::ivec2 clamped = glm::min(size, window);
    return {(window - clamped) / 2, clamped};
}

glm::vec2 Letterbox::ToReference(glm::vec2 windowPoint, glm::vec2 reference) const {
    if (size.x <= 0 || size.y <= 0) return {0.0f, 0.0f};
    const glm::vec2 local = (windowPoint - glm::vec2(origin)) / glm::vec2(size);
    // Window y grows downwards and reference y upwards, hence the flip.
    const glm::vec2 p{local.x * reference.x, (1.0f - local.y) * reference.y};
    return glm::clamp(p, glm::vec2(0.0f), reference);
}

}  // namespace platform
