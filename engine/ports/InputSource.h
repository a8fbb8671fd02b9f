#pragma once
// Where the input of a frame comes from: the SDL front end, or a script in tests.

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // screen pixels, origin bottom left
    TouchPhase phase = TouchPhase::Began;
};

// The raw state of one frame.
struct InputState {
    std::vector<Touch> touches;
    glm::vec2 pointerPosition{0.0f};
    bool primaryButton = false;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once per frame, at the input snapshot.
    virtual InputState Poll() = 0;
};

}  // namespace engine
