#pragma once
// PointerTracker: the input source of the window. Touch fingers and the mouse's left button
// come in as events (positions already in reference pixels); each Poll reports one frame of
// touches with their phases. The mouse acts as finger 0 while no real finger is down; a real
// finger that comes down ends the mouse's touch and takes precedence. A press and release
// between two polls still shows: Began in one frame, Ended in the next. Losing focus ends
// every held pointer (Canceled).
//
// Finger ids are small numbers: a real finger takes the lowest id not held this frame.

#include "engine/ports/InputSource.h"

#include <cstdint>
#include <vector>

namespace platform {

class PointerTracker final : public engine::InputSource {
public:
    // `key` identifies a real finger across its events (SDL's finger id).
    void FingerDown(int64_t key, glm::vec2 position);
    void FingerMove(int64_t key, glm::vec2 position);
    void FingerUp(int64_t key, glm::vec2 position);
    void MouseDown(glm::vec2 position);
    void MouseMove(glm::vec2 position);
    void MouseUp(glm::vec2 position);
    // Ends every held pointer (the window lost focus or went to the background).
    void CancelAll();

    engine::InputState Poll() override;

    bool AnyDown() const;

private:
    static constexpr int64_t kMouseKey = INT64_MIN;

    struct Pointer {
        int64_t key = 0;
        int id = 0;
        glm::vec2 position{0.0f};
        bool down = true;
        bool moved = false;
        bool reported = false;
        bool canceled = false;
    };
    Pointer* Find(int64_t key);
    bool HasRealFinger() const;
    int FreeId() const;
    void Press(int64_t key, glm::vec2 position);

    std::vector<Pointer> m_pointers;
    glm::vec2 m_mousePosition{0.0f};
};

}  // namespace platform
