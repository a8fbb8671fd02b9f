/*
 * Pointer callbacks fire their events and keep a hold flag, which Update polls to repeat the hold
 * event.
 */
#include "framework/PointerEventTrigger.h"

namespace TavikLib {
namespace {

void Fire(const engine::DataEvent& event) {
    if (!event.empty()) event.Invoke();
}

}  // namespace

void PointerEventTrigger::OnPointerDown(const engine::PointerEvent&) {
    // Handlers run here still see IsHold() as false.
    Fire(m_onPointerDownEvent);
    m_run->isHold = true;
}

void PointerEventTrigger::OnPointerUp(const engine::PointerEvent&) {
    Fire(m_onPointerUpEvent);
    m_run->isHold = false;
}

void PointerEventTrigger::Update() {
    if (m_run->isHold) Fire(m_onPointerHoldEvent);
}

}  // namespace TavikLib
