/*
 * Collects pointer events between frames and turns them into one list of touches per Poll. An
 * entry in m_pointers is added by Press, changed by the event methods and erased by Poll, which
 * keeps an ended pointer until its end has been reported. The mouse runs through the same code as
 * the fingers under a reserved key. `down` and `canceled` say what happened to the pointer,
 * `reported` whether a frame has shown it yet.
 */
#include "platform/sdl/PointerTracker.h"

#include <algorithm>

namespace platform {

// Finds held pointers only. One that was released but awaits its last report is passed over, so
// the same key can be pressed again and gets an entry of its own.
PointerTracker::Pointer* PointerTracker::Find(int64_t key) {
    for (Pointer& p : m_pointers)
        if (p.key == key && p.down) return &p;
    return nullptr;
}

bool PointerTracker::HasRealFinger() const {
    return std::any_of(m_pointers.begin(), m_pointers.end(),
                       [](const Pointer& p) { return p.key != kMouseKey && p.down; });
}

bool PointerTracker::AnyDown() const {
    return std::any_of(m_pointers.begin(), m_pointers.end(), [](const Pointer& p) { return p.down; });
}

// Tries ids from 0 upwards; with 0 and 2 taken it gives 1. The loop ends because the list is
// finite.
int PointerTracker::FreeId() const {
    // Pointers that ended but are not yet reported still hold their id for this frame.
    for (int id = 0;; ++id)
        if (std::none_of(m_pointers.begin(), m_pointers.end(), [id](const Pointer& p) { return p.id == id; }))
            return id;
}

void PointerTracker::Press(int64_t key, glm::vec2 position) {
    // A repeated press of a held key changes nothing: the pointer keeps its id and position.
    if (Find(key)) return;
    m_pointers.push_back(Pointer{key, FreeId(), position});
}

void PointerTracker::FingerDown(int64_t key, glm::vec2 position) {
    if (key == kMouseKey) return;
    if (Pointer* mouse = Find(kMouseKey)) {
        // The mouse's entry stays in the list until Poll, so its id is still taken: if the mouse
        // held 0, the finger pressed below gets 1.
        mouse->down = false;
        mouse->canceled = true;
    }
    Press(key, position);
}

void PointerTracker::FingerMove(int64_t key, glm::vec2 position) {
    Pointer* p = Find(key);
    if (!p) return;
    // Stays set until the next Poll, so a pointer that moved away and back within a frame still
    // reports Moved.
    p->moved = p->moved || p->position != position;
    p->position = position;
}

void PointerTracker::FingerUp(int64_t key, glm::vec2 position) {
    Pointer* p = Find(key);
    if (!p) return;
    // Must come before `down` is cleared, as FingerMove looks the pointer up again and Find skips
    // released ones.
    FingerMove(key, position);
    p->down = false;
}

void PointerTracker::MouseDown(glm::vec2 position) {
    m_mousePosition = position;
    if (HasRealFinger()) return;
    Press(kMouseKey, position);
}

void PointerTracker::MouseMove(glm::vec2 position) {
    m_mousePosition = position;
    // Finds no pointer while the button is up; then only the hover position above changes.
    FingerMove(kMouseKey, position);
}

void PointerTracker::MouseUp(glm::vec2 position) {
    m_mousePosition = position;
    FingerUp(kMouseKey, position);
}

void PointerTracker::CancelAll() {
    for (Pointer& p : m_pointers) {
        // A pointer that was already released keeps its ordinary end.
        if (!p.down) continue;
        p.down = false;
        p.canceled = true;
    }
}

engine::InputState PointerTracker::Poll() {
    engine::InputState state;
    state.pointerPosition = m_mousePosition;
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        Pointer& p = *it;
        engine::TouchPhase phase = engine::TouchPhase::Stationary;
        if (!p.reported) {
            // A pointer canceled before it was ever seen is dropped without a trace.
            if (p.canceled) {
                it = m_pointers.erase(it);
                continue;
            }
            phase = engine::TouchPhase::Began;
        } else if (!p.down) {
            phase = p.canceled ? engine::TouchPhase::Canceled : engine::TouchPhase::Ended;
        } else if (p.moved) {
            phase = engine::TouchPhase::Moved;
        }
        state.touches.push_back(engine::Touch{p.id, p.position, phase});
        // Uses `reported` as it was before this frame. After a quick tap the first Poll gives
        // Began and keeps the entry, and the second gives Ended and erases it.
        const bool finished = p.reported && !p.down;
        p.reported = true;
        p.moved = false;
        it = finished ? m_pointers.erase(it) : it + 1;
    }
    // The list is in order of pressing, which need not be id order: a new finger can reuse id 0
    // while 1 is still held.
    std::sort(state.touches.begin(), state.touches.end(),
              [](const engine::Touch& a, const engine::Touch& b) { return a.fingerId < b.fingerId; });
    return state;
}

}  // namespace platform
