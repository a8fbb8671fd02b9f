/*
 * Turns scripted finger calls into touch phases: Press, Move and Release only edit the finger
 * records, and Poll derives one phase per finger from them. Calls made between two polls therefore
 * merge into a single report.
 */
#include "engine/core/ScriptedInput.h"

namespace engine {

void ScriptedInput::Press(int fingerId, glm::vec2 position) {
    // Replaces an existing record, so pressing an id that is still down reports Began again, with
    // no Ended for the old touch.
    m_fingers[fingerId] = Finger{position};
}

void ScriptedInput::Move(int fingerId, glm::vec2 position) {
    auto it = m_fingers.find(fingerId);
    if (it == m_fingers.end() || !it->second.down) return;
    // Kept set until the next poll: a finger moved away and back still reports Moved.
    it->second.moved = it->second.moved || it->second.position != position;
    it->second.position = position;
}

void ScriptedInput::Release(int fingerId) {
    auto it = m_fingers.find(fingerId);
    if (it != m_fingers.end()) it->second.down = false;
}

void ScriptedInput::ReleaseAll() {
    for (auto& [id, f] : m_fingers) f.down = false;
}

void ScriptedInput::SetPointer(glm::vec2 position, bool primaryButton) {
    m_pointer = position;
    m_pointerButton = primaryButton;
}

InputState ScriptedInput::Poll() {
    InputState state;
    state.pointerPosition = m_pointer;
    state.primaryButton = m_pointerButton;
    for (auto it = m_fingers.begin(); it != m_fingers.end();) {
        Finger& f = it->second;
        TouchPhase phase = !f.reported ? TouchPhase::Began
                           : !f.down   ? TouchPhase::Ended
                           : f.moved   ? TouchPhase::Moved
                                       : TouchPhase::Stationary;
        // Began would win above, and the erase below would leave no later poll to report Ended.
        if (!f.reported && !f.down) phase = TouchPhase::Ended;  // tapped and lifted between polls
        state.touches.push_back(Touch{it->first, f.position, phase});
        f.reported = true;
        f.moved = false;
        if (!f.down) {
            it = m_fingers.erase(it);
        } else {
            ++it;
        }
    }
    return state;
}

}  // namespace engine
