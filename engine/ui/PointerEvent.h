#pragma once
// PointerEvent: what the UI event system hands to OnPointerDown / OnPointerUp / OnPointerClick.
// PointerTarget: the interface a behaviour adds to say which of those it wants; the event
// system sends each event to the first object, from the hit element upwards, that has a
// behaviour wanting it, and to every such behaviour of that object.

#include <glm/vec2.hpp>

#include <cstdint>

namespace engine {

class GameObject;

struct PointerEvent {
    int pointerId = 0;         // the finger id; -1 for the mouse
    glm::vec2 position{0.0f};  // screen pixels, origin bottom left
    glm::vec2 pressPosition{0.0f};
    GameObject* hit = nullptr;  // the topmost element under the pointer when the event was made
};

enum PointerEventMask : uint8_t {
    kPointerDown = 1,
    kPointerUp = 2,
    kPointerClick = 4,
};

class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    // The PointerEventMask bits this behaviour wants.
    virtual uint8_t WantedPointerEvents() const = 0;
    // Pointer presses that reach this behaviour belong to the UI (the game does not see them as
    // touches) while it says so; selectables say so while they are interactable.
    virtual bool ClaimsPointer() const { return true; }
};

}  // namespace engine
