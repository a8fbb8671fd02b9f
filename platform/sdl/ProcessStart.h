#pragma once
// When this process started, on the steady clock, for start-up figures measured by the program
// itself.

#include <chrono>

namespace platform {

// The kernel's start time of the process (Linux), which counts in clock ticks, so a figure
// measured from it errs long by less than a tick (10 ms); now where it cannot be read. The
// kernel dates a process from its fork: a process that ran something else before it exec'd
// the game counts that too, so launchers run the game as a child.
std::chrono::steady_clock::time_point ProcessStart();

}  // namespace platform
