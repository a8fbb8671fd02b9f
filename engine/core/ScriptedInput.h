#pragma once
// An input source for tests and tools: fingers are put down, moved and lifted by the script;
// the phases are derived frame by frame.

#include "engine/ports/InputSource.h"

#include <map>

namespace engine {

class ScriptedInput final : public InputSource {
public:
    void Press(int fingerId, glm::vec2 position);
    void Move(int fingerId, glm::vec2 position);
    void Release(int fingerId);
    void ReleaseAll();
    // Pointer alone (a mouse without a touch).
    void SetPointer(glm::vec2 position, bool primaryButton);

    InputState Poll() override;

private:
    struct Finger {
        glm::vec2 position;
        bool down = true;
        bool moved = false;
        bool reported = false;  // the Began phase has been reported
    };
    std::map<int, Finger> m_fingers;
    glm::vec2 m_pointer{0.0f};
    bool m_pointerButton = false;
};

}  // namespace engine
