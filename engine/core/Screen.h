#pragma once
// Screen: the size of the drawing surface in pixels, as the front end reports it (input
// positions are in the same pixels, origin bottom left). Headless runs keep the portrait
// reference size of 720 x 1280 unless a test sets another. The safe area is the part of the
// screen clear of a phone's notch and home bar: insets in pixels from the top and the bottom
// edge, none by default. Each world keeps its own; Screen reads the current world's (the
// reference size and no insets without one).

#include <glm/vec2.hpp>

#include <algorithm>

namespace engine {

struct ScreenSize {
    int width = 720;
    int height = 1280;
    int safeTop = 0;
    int safeBottom = 0;
};

class Screen {
public:
    static int width() { return State().width; }
    static int height() { return State().height; }
    static glm::vec2 size() { return {float(State().width), float(State().height)}; }
    // On the current world; sizes below 1 are taken as 1.
    static void SetSize(int width, int height);
    // Insets from the top and the bottom edge, in pixels, on the current world; negative values
    // are taken as 0.
    static void SetSafeInsets(int top, int bottom);
    // The safe area's lower left and upper right corners, in pixels (origin bottom left).
    static glm::vec2 safeAreaMin() { return {0.0f, float(std::min(State().safeBottom, State().height))}; }
    static glm::vec2 safeAreaMax() {
        return {float(State().width), float(std::max(State().height - State().safeTop, 0))};
    }

private:
    static const ScreenSize& State();
};

}  // namespace engine
