// skillet: the game. In a window it steps the world with the fixed frame time of 1/60 s as real
// time asks; with --headless it runs frame after frame as fast as it can, so a run is
// deterministic and quick. The platform is chosen in one place (OpenPlatform).

#include "app/skillet/AssetCheck.h"
#include "app/skillet/GameLoop.h"
#include "app/skillet/Options.h"
#include "app/skillet/StartChecks.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/GameSetup.h"
#include "platform/sdl/ProcessStart.h"
#include "platform/sdl/SdlWindow.h"

#include <CLI/CLI.hpp>

#include <cstdlib>

int main(int argc, char** argv) {
    const auto started = platform::ProcessStart();
    platform::SdlWindow::PreferDriverThread();  // while the process has one thread
    engine::Application::SetIdentity(Game::Identity());
    skillet::Options options;
    CLI::App app{"Skillet Run: steer the pan, collect the cups, feed the goal.", "skillet"};
    skillet::AddOptions(app, options);
    CLI11_PARSE(app, argc, argv);
    if (app.count("--check-assets") > 0)
        return skillet::CheckAssets(options.checkAssetsDir.empty() ? options.assetsDir : options.checkAssetsDir);
    if (!skillet::CheckStartOptions(options)) return skillet::kRefusedOptionExit;
    if (started.ranBefore.count() > 0)
        engine::Log::Info(
            "[skillet] the process ran {0:.0f} ms before it exec'd the game: start-up figures count from the game's "
            "load",
            std::chrono::duration<double, std::milli>(started.ranBefore).count());
    return skillet::RunGame(options, started.at);
}
