#pragma once
// Runs the game on the platform the options ask for: a window (falling back to headless where
// none can be opened) or headless.

#include "app/skillet/Options.h"

namespace skillet {

// Returns the process exit code.
int RunGame(const Options& options, ProcessClock::time_point started);

}  // namespace skillet
