/*
 * Each physics notification is passed on to the callback of the same kind through SafeCall, within
 * the notification itself, so handlers run before the override returns. Nothing is queued or
 * filtered here: a Stay handler is called for every Stay notification the object gets, and should
 * be cheap.
 */
#include "framework/CollisionEventTrigger.h"

#include "framework/SystemUtility.h"

namespace TavikLib {

void CollisionEventTrigger::OnTriggerEnter(engine::Collider& other) {
    SystemUtility::SafeCall(OnTriggerEnterListener, other);
}

void CollisionEventTrigger::OnTriggerStay(engine::Collider& other) {
    SystemUtility::SafeCall(OnTriggerStayListener, other);
}

void CollisionEventTrigger::OnTriggerExit(engine::Collider& other) {
    SystemUtility::SafeCall(OnTriggerExitListener, other);
}

void CollisionEventTrigger::OnCollisionEnter(const engine::Collision& collision) {
    SystemUtility::SafeCall(OnCollisionEnterListener, collision);
}

void CollisionEventTrigger::OnCollisionStay(const engine::Collision& collision) {
    SystemUtility::SafeCall(OnCollisionStayListener, collision);
}

void CollisionEventTrigger::OnCollisionExit(const engine::Collision& collision) {
    SystemUtility::SafeCall(OnCollisionExitListener, collision);
}

}  // namespace TavikLib
