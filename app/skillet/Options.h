#pragma once
// The command line of skillet: what to run and the tools for testers.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace skillet {

using ProcessClock = std::chrono::steady_clock;

struct Options {
    bool headless = false;
    std::optional<long long> frames;
    std::string dataDir;
    std::string assetsDir = SKILLET_DEFAULT_ASSETS;
    std::string scene = "GameWorld";
    std::string servicesFile;
    std::string credentialsFile;

    // Tools for testers.
    std::string screenshot;
    std::optional<uint64_t> screenshotFrame;
    std::optional<int> seed;
    std::optional<int> stage;
    bool progression = false;
    std::string inputFile;
    std::string recordFile;
    std::string dumpStateFile;
    std::string logFile;
    bool debugDraw = false;
    bool objectCoverage = false;  // --object-coverage: the largest object's share of the screen, at exit
    bool autoplay = false;
    std::string routeFile;  // --route FILE: the bot plays each map's route from FILE
    bool acceptConsent = false;

    // --check-assets [DIR]: check the asset folder (DIR, else --assets) and exit.
    std::string checkAssetsDir;
};

void AddOptions(CLI::App& app, Options& options);

}  // namespace skillet
