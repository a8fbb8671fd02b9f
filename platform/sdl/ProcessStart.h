#pragma once
// When this process started, on the steady clock, for start-up figures measured by the program
// itself.

#include <chrono>

namespace platform {

struct ProcessStartTime {
    std::chrono::steady_clock::time_point at;
    // Set when `at` is the program's load, not the process's start: the process ran something
    // else for this long before it exec'd the program (a launcher, a build).
    std::chrono::steady_clock::duration ranBefore{0};
};

// The kernel's start time of the process (Linux), which counts in clock ticks, so a figure
// measured from it errs long by less than a tick (10 ms); now where it cannot be read. The
// kernel dates a process from its fork, so a process that ran something else before it exec'd
// the program would count that too: when the program was loaded (its static initialisation)
// more than kExecGap after that start, the start is the load instead, which leaves out the
// loading of the libraries before it (a few ms).
ProcessStartTime ProcessStart();

inline constexpr std::chrono::milliseconds kExecGap{1000};

}  // namespace platform
