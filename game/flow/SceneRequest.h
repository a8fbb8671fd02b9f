#pragma once
// SceneRequest: scene changes asked for while another change may still run. The scene manager
// refuses a request during a change (nothing is queued); these routines wait until the running
// change has ended and then ask, so a stage is never left without its reload. Start them as
// routines of the controller that asks: they end with it.

#include "engine/core/Routine.h"

#include <string>

namespace Game {

class SceneRequest {
public:
    // Waits while a change runs, then changes to `sceneKeyName` (an error line when there is no
    // scene manager or the name is not a configuration).
    static engine::Routine ChangeWhenFree(std::string sceneKeyName);
    // Waits while a change runs, then reloads the active configuration.
    static engine::Routine ReloadWhenFree();
};

}  // namespace Game
