#pragma once
// Scene data for the cameras. RegisterCameraComponents adds:
//
//   {"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1000,
//                                 "backgroundColor": [0.19, 0.3, 0.47, 1]}}
//   {"type": "VirtualCamera", "fields": {"follow": {"ref": "/Player"}, "followOffset": [0, 4, -6],
//       "followOffsetInTargetSpace": false, "lookAt": {"ref": "/Player"}, "lookAtOffset": [0, 1, 0],
//       "fieldOfView": 50, "priority": 10}}
//   {"type": "CameraBrain", "fields": {"blendTime": 0.5}}
//
// "backgroundColor" is the clear colour as [r, g, b, a] in 0..1; "follow" and "lookAt" name
// objects (their transforms).

#include "engine/data/ComponentRegistry.h"

namespace engine {

void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace engine
