/*
 * Ties each command-line option to a field of Options, which CLI11 fills while the app parses; the
 * Options object must therefore live until parsing is done. An option not given leaves its field
 * as it was, so an empty optional means "not given" and differs from an explicit 0. Number and
 * path checks run during the parse, and a value that fails one ends it with an error. What needs
 * more than the value itself, such as a stage's row in the table, is left to the start checks.
 */
#include "app/skillet/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace skillet {
namespace {

// A whole number from 0 to `max`; the message names what is wrong.
CLI::Validator WholeNumber(long long max, const std::string& what) {
    // CLI11 keeps the validator long after this call returns, so `max` is captured by value. The
    // text returned is the error message; an empty one accepts the value.
    return CLI::Validator(
        [max](std::string& text) -> std::string {
            long long value = 0;
            const char* end = text.data() + text.size();
            // from_chars skips no spaces and takes no plus sign, so " 5" and "+5" are refused as
            // not numbers.
            const auto [stop, ec] = std::from_chars(text.data(), end, value);
            // Text left over after the digits is refused too: "12abc" stops at the 'a', short of
            // the end.
            if (text.empty() || stop != end || ec == std::errc::invalid_argument) return "not a number: '" + text + "'";
            // On overflow from_chars leaves `value` at 0, which would pass as in range, so the
            // error code has to be tested as well. For a stage id, 2147483648 still fits long long
            // and is caught by the comparison with `max`, before CLI11 converts it to int.
            if (ec == std::errc::result_out_of_range || value < 0 || value > max)
                return text + " is out of range (0 to " + std::to_string(max) + ")";
            return {};
        },
        "N", what);
}

// With this limit no parsed value can exceed `max`; numbers too large are caught by the overflow
// code instead.
constexpr long long kMaxFrame = std::numeric_limits<long long>::max();

}  // namespace

void AddOptions(CLI::App& app, Options& options) {
    app.add_flag("--headless", options.headless,
                 "Run without a window, with a fixed 1/60 s frame time, as fast as possible");
    // 0 is accepted: the session then finds no frames left at its first step and ends without a
    // tick.
    app.add_option("--frames", options.frames, "Stop after N frames")->check(WholeNumber(kMaxFrame, "frame count"));
    app.add_option("--data-dir", options.dataDir,
                   "Writable data folder (default: $XDG_DATA_HOME/skillet-run, or ~/.local/share/skillet-run)");
    app.add_option("--assets", options.assetsDir, "Asset catalogue folder")->check(CLI::ExistingDirectory);
    // Zero or one value is allowed, so the option can stand alone and the folder of --assets is
    // used.
    app.add_option("--check-assets", options.checkAssetsDir,
                   "Check every scene, template, stage table, controller and sound of the asset folder (DIR, "
                   "else --assets): one line per problem, then a summary; exit 1 if anything is wrong")
        ->expected(0, 1)
        ->type_name("[DIR]");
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
                              "Frame of the screenshot (frames count World::Tick calls from 0)")
                   ->check(WholeNumber(kMaxFrame, "frame"));
    // Each needs the other, so giving just one is a parse error. The frame has to come before the
    // run ends: with --frames 100 the last one is 99, and a later one leaves the screenshot
    // unwritten, which the session logs as an error.
    shot->needs(at);
    at->needs(shot);
    // No range check here, unlike the stage id: a negative seed is valid.
    app.add_option("--seed", options.seed,
                   "Global random seed (without it, the game seeds from the current millisecond)");
    app.add_option("--stage", options.stage,
                   "Stage id the run-game manager builds (default 0); the stage table must have a row for it")
        ->check(WholeNumber(std::numeric_limits<int>::max(), "stage id"));
    app.add_flag("--progression", options.progression,
                 "Play the stages in the order of the stage table, one more at each goal, going round from the "
                 "game definitions' _ProgressionLoopRow past the last (default: stage 0 every time)");
    app.add_option("--input", options.inputFile,
                   "Scripted input: JSON {\"events\": [...]}, each with \"frame\" and one of \"down\": [x, y], "
                   "\"move\": [x, y], \"up\": true (finger 0, pixels of the 720 x 1280 screen, origin bottom left) "
                   "or \"tap\": \"NAME\" (the centre of that active UI object, down on the frame, up on the next)")
        ->check(CLI::ExistingFile);
    app.add_option("--record", options.recordFile, "Write the session's real input to FILE in the --input format");
    app.add_option("--dump-state", options.dumpStateFile, "At exit, write the state of the run to FILE as JSON");
    app.add_flag("--object-coverage", options.objectCoverage,
                 "At exit, log the largest share of the screen one object of the stage covered from the run camera "
                 "(its silhouette, every fourth frame; the counter and the table are the floor, not objects)");
    app.add_option("--log", options.logFile, "Also write the log to FILE, each line led by its frame (f=1234 )");
    // Given together with --input, the bot wins, because the session sets it as the input source
    // after the script.
    app.add_flag("--autoplay", options.autoplay,
                 "A small bot plays the stages: it steers towards free cups and away from fire (instead of --input)");
    // The session reads this file only when --autoplay is on.
    app.add_option("--route", options.routeFile,
                   "With --autoplay: the bot plays each map by its route in FILE (assets/Map/Routes.json), "
                   "where FILE has one")
        ->check(CLI::ExistingFile);
    // Works with any input source, as the session wraps the taps around the device, the script or
    // the bot.
    app.add_flag("--accept-consent", options.acceptConsent,
                 "Testing aid: give the consent a first start (or the notice after a policy change) asks for, by "
                 "tapping its switch and then OK as a player would");
    app.add_flag("--debug-draw", options.debugDraw,
                 "Draw trigger volumes, paths, the cameras and the frame timings over the game");
}

}  // namespace skillet
