/*
 * Registers Transform under a name that scene references can use, with creation switched off.
 */
#include "engine/data/EngineComponents.h"

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Add<Transform>("Transform").NoCreate();
}

}  // namespace engine
