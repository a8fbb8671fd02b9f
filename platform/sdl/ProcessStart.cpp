/*
 * Works out the process's age and takes it from the steady clock's reading. The kernel gives the
 * start in ticks since boot, so the age is measured against the boot-time clock.
 */
#include "platform/sdl/ProcessStart.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace platform {

std::chrono::steady_clock::time_point ProcessStart() {
    const auto now = std::chrono::steady_clock::now();
    std::ifstream file("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Field 22; the command name (field 2) is in parentheses and may hold spaces.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return now;
    std::istringstream fields(stat.substr(close + 1));
    std::string skipped;
    for (int field = 3; field < 22; ++field) fields >> skipped;
    unsigned long long startTicks = 0;
    timespec boot{};
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!(fields >> startTicks) || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return now;
    // With 1000.50 s since boot, a start at tick 100020 and 100 ticks per second, the age is 0.30
    // s.
    const double since =
        double(boot.tv_sec) + double(boot.tv_nsec) * 1e-9 - double(startTicks) / double(ticksPerSecond);
    // An age outside 0 to 60 seconds is not used.
    if (since < 0.0 || since > 60.0) return now;
    return now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(since));
}

}  // namespace platform
