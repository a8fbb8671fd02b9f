/*
 * Relays pointer presses to bound data events, with isHold letting Update repeat the hold event
 * between down and up.
 */
#include "framework/PointerEventTrigger.h"

namespace TavikLib {
namespace {

void Fire(const engine::DataEvent& event) {
    if (!event.empty()) event.Invoke();
}

}  // namespace

// Copies the bindings but not isHold, so a copy made during a press starts out not held.
PointerEventTrigger::PointerEventTrigger(const PointerEventTrigger& other)
    : engine::Behaviour(other),
      engine::PointerTarget(other),
      m_onPointerDownEvent(other.m_onPointerDownEvent),
      m_onPointerHoldEvent(other.m_onPointerHoldEvent),
      m_onPointerUpEvent(other.m_onPointerUpEvent) {}

void PointerEventTrigger::OnPointerDown(const engine::PointerEvent&) {
    Fire(m_onPointerDownEvent);
    isHold = true;
}

void PointerEventTrigger::OnPointerUp(const engine::PointerEvent&) {
    Fire(m_onPointerUpEvent);
    isHold = false;
}

void PointerEventTrigger::Update() {
    if (isHold) Fire(m_onPointerHoldEvent);
}

}  // namespace TavikLib
