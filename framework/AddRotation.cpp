/*
 * Scales the speed by frame time, so the turn is frame-rate independent.
 */
#include "framework/AddRotation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace TavikLib {

void AddRotation::Update() {
    transform().Rotate(m_rotateAngleSpeed * engine::Time::deltaTime(), engine::Space::Self);
}

}  // namespace TavikLib
