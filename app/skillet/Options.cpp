#include "app/skillet/Options.h"

#include <CLI/CLI.hpp>

namespace skillet {

void AddOptions(CLI::App& app, Options& options) {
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

    auto* shot = app.add_option("--screenshot", options.screenshot,
                                "Write a PNG (720 x 1280) of the frame given by --at-frame; headless runs draw it "
                                "offscreen");
    auto* at = app.add_option("--at-frame", options.screenshotFrame,
                              "Frame of the screenshot (frames count World::Tick calls from 0)");
    shot->needs(at);
    at->needs(shot);
}

}  // namespace skillet
