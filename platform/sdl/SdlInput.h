#pragma once
// Turns SDL's touch and mouse events into pointer events of the tracker, in reference pixels
// through the window's letterbox. Mouse events that SDL makes up from touches are ignored (the
// finger events carry them), so one finger is never seen twice.

#include "platform/sdl/PointerTracker.h"

#include <glm/vec2.hpp>

union SDL_Event;

namespace platform {

// Tells SDL to keep touch and mouse apart (call before the window opens).
void ConfigureInputHints();

// Feeds `event` to `tracker` for a window of `windowSize` pixels (SDL's window coordinates);
// true when it was a pointer event.
bool FeedPointerEvent(const SDL_Event& event, glm::ivec2 windowSize, PointerTracker& tracker);

}  // namespace platform
