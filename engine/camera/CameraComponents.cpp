/*
 * Ties the type and field names used in scene data to the camera classes and their members. Some
 * fields also carry a check, which returns an empty string for a value in range and otherwise a
 * message with the value it got.
 */
#include "engine/camera/CameraComponents.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>

#include <string>

namespace engine {
namespace {

// A projection needs a field of view strictly between 0 and 180 degrees and planes in front.
std::string FieldOfViewCheck(float degrees) {
    // Both ends are excluded, so 0 and 180 get the message; NaN fails the comparisons and gets it
    // too.
    return degrees > 0.0f && degrees < 180.0f ? "" : fmt::format("must be between 0 and 180 degrees, got {}", degrees);
}
// 0 switches the widening off.
std::string MinFieldOfViewCheck(float degrees) {
    // Zero is in range here, unlike in FieldOfViewCheck.
    return degrees >= 0.0f && degrees < 180.0f ? ""
                                               : fmt::format("must be from 0 to below 180 degrees, got {}", degrees);
}
// Each plane is judged alone: near 10 with far 5 passes, and ProjectionMatrix then uses 10.01 as
// far.
std::string PlaneCheck(float distance) {
    return distance > 0.0f ? "" : fmt::format("must be above zero, got {}", distance);
}

}  // namespace

void RegisterCameraComponents(ComponentRegistry& registry) {
    registry.Add<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView, &FieldOfViewCheck)
        .Field("nearClipPlane", &Camera::nearClipPlane, &PlaneCheck)
        .Field("farClipPlane", &Camera::farClipPlane, &PlaneCheck)
        .Field("minHorizontalFieldOfView", &Camera::minHorizontalFieldOfView, &MinFieldOfViewCheck)
        .Field("backgroundColor", &Camera::backgroundColor);
    // The lag fields have no check; UpdateFollowX treats a negative followXLag or followXMaxLag as
    // 0.
    registry.Add<VirtualCamera>("VirtualCamera")
        .Field("follow", &VirtualCamera::follow)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("followOffsetInTargetSpace", &VirtualCamera::followOffsetInTargetSpace)
        .Field("followX", &VirtualCamera::followX)
        .Field("followXWeight", &VirtualCamera::followXWeight)
        .Field("followXLag", &VirtualCamera::followXLag)
        .Field("followXMaxLag", &VirtualCamera::followXMaxLag)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
        .Field("fieldOfView", &VirtualCamera::fieldOfView, &FieldOfViewCheck)
        .Field("priority", &VirtualCamera::priority);
    // CameraBrain cuts for a blendTime of zero or below.
    registry.Add<CameraBrain>("CameraBrain").Field("blendTime", &CameraBrain::blendTime);
}

}  // namespace engine
