#include "platform/sdl/ProcessStart.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace platform {
namespace {

// The program's load: static initialisation, before main.
const std::chrono::steady_clock::time_point s_loaded = std::chrono::steady_clock::now();

// The kernel's start of the process, or `now` where it cannot be read.
std::chrono::steady_clock::time_point KernelStart(std::chrono::steady_clock::time_point now) {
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
    const double since =
        double(boot.tv_sec) + double(boot.tv_nsec) * 1e-9 - double(startTicks) / double(ticksPerSecond);
    if (since < 0.0) return now;
    return now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(since));
}

}  // namespace

ProcessStartTime ProcessStart() {
    const auto kernel = KernelStart(std::chrono::steady_clock::now());
    if (s_loaded - kernel > kExecGap) return {s_loaded, s_loaded - kernel};
    return {kernel, {}};
}

}  // namespace platform
