#pragma once
// Screen: the size of the drawing surface in pixels, as the front end reports it (input
// positions are in the same pixels, origin bottom left). Headless runs keep the portrait
// reference size of 720 x 1280 unless a test sets another. The safe area is the part of the
// screen clear of a phone's notch and home bar: insets in pixels from the top and the bottom
// edge, none by default.

#include <glm/vec2.hpp>

#include <algorithm>

namespace engine {

class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    static glm::vec2 size() { return {float(s_width), float(s_height)}; }
    // Sizes below 1 are taken as 1.
    static void SetSize(int width, int height) {
        s_width = width < 1 ? 1 : width;
        s_height = height < 1 ? 1 : height;
    }
    static void ResetForTests() {
        SetSize(720, 1280);
        SetSafeInsets(0, 0);
    }
    // Insets from the top and the bottom edge, in pixels; negative values are taken as 0.
    static void SetSafeInsets(int top, int bottom) {
        s_safeTop = top < 0 ? 0 : top;
        s_safeBottom = bottom < 0 ? 0 : bottom;
    }
    // The safe area's lower left and upper right corners, in pixels (origin bottom left).
    static glm::vec2 safeAreaMin() { return {0.0f, float(std::min(s_safeBottom, s_height))}; }
    static glm::vec2 safeAreaMax() { return {float(s_width), float(std::max(s_height - s_safeTop, 0))}; }

private:
    static inline int s_width = 720;
    static inline int s_height = 1280;
    static inline int s_safeTop = 0;
    static inline int s_safeBottom = 0;
};

}  // namespace engine
