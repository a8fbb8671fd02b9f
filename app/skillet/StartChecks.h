#pragma once
// Checks of the command line against the files it names, made before a run starts: each
// refusal is one line on standard error.

#include "app/skillet/Options.h"

namespace skillet {

// The exit status of a refused command line (as CLI11's for a value that does not fit).
constexpr int kRefusedOptionExit = 105;

// False, with one line, when an output path names something that is neither a regular file nor
// a character device (a folder, a named pipe), or when --stage names no row of the stage table.
bool CheckStartOptions(const Options& options);

}  // namespace skillet
