#pragma once
// The enabled cameras and virtual cameras of one world, in the order they were switched on.
// A world service: two worlds (one after another in a test run) never see each other's.

#include "engine/core/WorldSystem.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class VirtualCamera;

class CameraLists final : public WorldService {
public:
    std::vector<Camera*> cameras;
    std::vector<VirtualCamera*> virtualCameras;
    uint64_t activations = 0;  // grows each time a virtual camera is switched on

    // The current world's lists, made on first use; null without a world.
    static CameraLists* Current();
    // The current world's lists if it has any yet, else null.
    static CameraLists* Find();
};

}  // namespace engine
