#pragma once
// Screen: the size of the drawing surface in pixels, as the front end reports it (input
// positions are in the same pixels, origin bottom left). Headless runs keep the portrait
// reference size of 720 x 1280 unless a test sets another.

#include <glm/vec2.hpp>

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
    static void ResetForTests() { SetSize(720, 1280); }

private:
    static inline int s_width = 720;
    static inline int s_height = 1280;
};

}  // namespace engine
