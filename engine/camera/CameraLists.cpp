/*
 * Looks up the camera lists through the current world at each call, so no pointer to them is kept
 * here.
 */
#include "engine/camera/internal/CameraLists.h"

#include "engine/core/World.h"

namespace engine {

CameraLists* CameraLists::Current() {
    World* world = World::Current();
    return world ? &world->GetService<CameraLists>() : nullptr;
}

CameraLists* CameraLists::Find() {
    World* world = World::Current();
    return world ? world->FindService<CameraLists>() : nullptr;
}

}  // namespace engine
