// skillet: the game. In a window it steps the world with the fixed frame time of 1/60 s as real
// time asks; with --headless it runs frame after frame as fast as it can, so a run is
// deterministic and quick. The platform is chosen in one place (OpenPlatform).

#include "app/skillet/AssetCheck.h"
#include "app/skillet/GameLoop.h"
#include "app/skillet/Options.h"

#include "engine/core/Application.h"
#include "game/GameSetup.h"

#include <CLI/CLI.hpp>

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// When the process started, on the steady clock: the kernel's start time, which counts in clock
// ticks (so the start-up figures err long by less than a tick), or now where it cannot be read.
skillet::ProcessClock::time_point ProcessStart() {
    const auto now = skillet::ProcessClock::now();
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
    if (since < 0.0 || since > 60.0) return now;
    return now - std::chrono::duration_cast<skillet::ProcessClock::duration>(std::chrono::duration<double>(since));
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = ProcessStart();
    engine::Application::SetIdentity(Game::Identity());
    skillet::Options options;
    CLI::App app{"Skillet Run: steer the pan, collect the cups, feed the goal.", "skillet"};
    skillet::AddOptions(app, options);
    CLI11_PARSE(app, argc, argv);
    if (app.count("--check-assets") > 0)
        return skillet::CheckAssets(options.checkAssetsDir.empty() ? options.assetsDir : options.checkAssetsDir);
    return skillet::RunGame(options, started);
}
