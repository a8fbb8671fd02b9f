#pragma once
// Letterbox: the game's portrait reference screen (720 x 1280 pixels) fitted into a window of
// any size with bars on two sides, and the mapping of window points to reference pixels.

#include <glm/glm.hpp>

namespace platform {

inline constexpr glm::vec2 kReferenceScreen{720.0f, 1280.0f};

struct Letterbox {
    // The game's rectangle inside the window, in window pixels (origin top left).
    glm::ivec2 origin{0};
    glm::ivec2 size{0};

    // Largest rectangle of the reference aspect centred in `window`.
    static Letterbox Fit(glm::ivec2 window, glm::vec2 reference = kReferenceScreen);

    // A window point (pixels, origin top left) in reference pixels (origin bottom left),
    // clamped to the reference screen so a finger on a bar still steers from the edge.
    glm::vec2 ToReference(glm::vec2 windowPoint, glm::vec2 reference = kReferenceScreen) const;
    // The game's rectangle in GL's window coordinates (origin bottom left).
    glm::ivec2 GlOrigin(glm::ivec2 window) const { return {origin.x, window.y - origin.y - size.y}; }
};

}  // namespace platform
