// skillet: the game. With --headless it runs without a window, frame after frame with a fixed
// frame time of 1/60 s as fast as it can, so a run is deterministic and quick.

#include "engine/assets/DataFolders.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "game/GameSetup.h"
#include "game/data/GameDataUtility.h"
#include "game/services/Credentials.h"
#include "game/services/ServiceRegistry.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdk/local/LocalServices.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

struct Options {
    bool headless = false;
    std::optional<long long> frames;
    std::string dataDir;
    std::string assetsDir = SKILLET_DEFAULT_ASSETS;
    std::string scene = "GameWorld";
    std::string servicesFile;
    std::string credentialsFile;
};

constexpr double kFixedFrame = 1.0 / 60.0;

int RunHeadless(const Options& options) {
    engine::ComponentRegistry registry;
    Game::RegisterAllComponents(registry);
    platform::HeadlessPlatform headless;
    engine::World world(headless.Ports());
    Game::GameSetupOptions setup;
    setup.assetsRoot = options.assetsDir;
    if (!options.dataDir.empty()) setup.dataDir = options.dataDir;
    setup.firstScene = options.scene;
    // The local stand-ins of the outside services; they go before the world.
    if (setup.dataDir) engine::DataFolders::SetWritableOverride(*setup.dataDir);
    platform::LocalServices services(
        world, {.settings = options.servicesFile.empty() ? platform::ServiceSettings{}
                                                         : platform::ServiceSettings::Load(options.servicesFile),
                .dataDir = engine::DataFolders::Writable(),
                .assetsRoot = options.assetsDir});
    setup.services = services.Ports();
    setup.credentials = Game::Credentials::Load(
        SKILLET_DEFAULT_CREDENTIALS,
        options.credentialsFile.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.credentialsFile));
    Game::StartGame(world, registry, setup);
    engine::Log::Info("{0}: headless run{1}", engine::Application::productName(),
                      options.frames ? " for " + std::to_string(*options.frames) + " frames" : std::string());
    for (long long frame = 0; !options.frames || frame < *options.frames; ++frame) {
        // Worker results (save data) land between frames, so a headless run is the same every time.
        if (!headless.tasks.WaitIdle(std::chrono::seconds(10)))
            engine::Log::Warn("Background work still running after 10 s; the frame goes on");
        world.Tick(kFixedFrame);
        if (engine::Application::IsQuitRequested()) break;
    }
    // Lets a save that is still being written finish before the world goes.
    Game::GameDataUtility::Release();
    Game::ServiceRegistry::Clear();
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Application::SetIdentity(Game::Identity());
    Options options;
    CLI::App app{"Skillet Run: steer the pan, collect the cups, feed the goal.", "skillet"};
    app.add_flag("--headless", options.headless,
                 "Run without a window, with a fixed 1/60 s frame time, as fast as possible");
    app.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", options.dataDir,
                   "Writable data folder (default: $XDG_DATA_HOME/skillet-run, or ~/.local/share/skillet-run)");
    app.add_option("--assets", options.assetsDir, "Asset catalogue folder")->check(CLI::ExistingDirectory);
    app.add_option("--scene", options.scene, "Scene to start from (the boot adds GameWorld beside it)");
    app.add_option("--services", options.servicesFile,
                   "Services settings file (JSON): delays and faults of the local ad, analytics and attribution "
                   "stand-ins");
    app.add_option("--credentials", options.credentialsFile,
                   "Credentials file (JSON) used instead of $XDG_CONFIG_HOME/skillet-run/credentials.json");
    CLI11_PARSE(app, argc, argv);

    if (!options.headless) {
        engine::Log::Warn("The windowed front end is not built yet; running headless");
    }
    return RunHeadless(options);
}
