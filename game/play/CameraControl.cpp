/*
 * Keeps the list of rigs and the active index in step. Awake repairs a bad starting index,
 * switches the live rigs off and forces a switch to the chosen one; later changes go through
 * SwitchCamera. Speed changes reach only the cart of the rig that is active at that moment.
 */
#include "game/play/CameraControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Game {

namespace {
constexpr const char* kOutOfRange = "範囲外のカメラが指定されました // index: {0}, max: {1}";
}

CameraObject* CameraControl::Rig(int index) const {
    // An index out of range and a slot without a live rig both give null, so callers need a single
    // test.
    if (index < 0 || size_t(index) >= m_cameraObjectList.size()) return nullptr;
    return m_cameraObjectList[size_t(index)].Get();
}

CameraObject* CameraControl::activeCamera() const {
    return Rig(cameraIndex);
}

void CameraControl::Awake() {
    const int count = int(m_cameraObjectList.size());
    if (cameraIndex >= count || cameraIndex < 0) {
        engine::Log::Error(kOutOfRange, cameraIndex, count);
        cameraIndex = 0;
    }
    for (const auto& rig : m_cameraObjectList)
        if (rig) rig->gameObject().SetActive(false);
    // Forced, because the target equals the current index and would otherwise be ignored, leaving
    // the rigs off. With an empty list, index 0 is refused as well and a second error is logged.
    SwitchCamera(cameraIndex, true);
}

void CameraControl::SwitchCamera(int targetIndex, bool forceChange) {
    const int count = int(m_cameraObjectList.size());
    if (targetIndex >= count || targetIndex < 0) {
        engine::Log::Error(kOutOfRange, targetIndex, count);
        return;
    }
    if (targetIndex == cameraIndex && !forceChange) {
        engine::Log::Info("同じカメラに Switch しようとした為無視しました // cameraIndex: {0}", targetIndex);
        return;
    }
    // The old rig goes off before the new one goes on, so a forced switch to the same rig ends
    // with it on.
    if (CameraObject* current = Rig(cameraIndex)) current->gameObject().SetActive(false);
    if (CameraObject* target = Rig(targetIndex)) {
        target->gameObject().SetActive(true);
        if (engine::DollyCart* cart = target->_Cart()) cart->position = 0.0f;
    }
    // The index moves even when the slot holds no live rig; activeCamera() then gives null.
    cameraIndex = targetIndex;
}

void CameraControl::SetCameraSpeed(float speed) {
    CameraObject* rig = activeCamera();
    engine::DollyCart* cart = rig ? rig->_Cart() : nullptr;
    if (cart) cart->speed = speed;
}

}  // namespace Game
