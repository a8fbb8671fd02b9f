#include "app/skillet/GameLoop.h"

#include "app/skillet/tools/AutoPlayer.h"
#include "app/skillet/tools/DebugDraw.h"
#include "app/skillet/tools/FrameLogFile.h"
#include "app/skillet/tools/InputRecorder.h"
#include "app/skillet/tools/InputScript.h"
#include "app/skillet/tools/StateDump.h"

#include "engine/assets/DataFolders.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Font.h"
#include "game/GameSetup.h"
#include "game/data/GameDataUtility.h"
#include "game/services/Credentials.h"
#include "game/services/ServiceRegistry.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdk/local/LocalServices.h"
#include "platform/sdk/local/UiAdPresenter.h"
#include "platform/sdl/FrameClock.h"
#include "platform/sdl/SdlPlatform.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace skillet {
namespace {

constexpr double kFixedFrame = 1.0 / 60.0;

// The devices of a run: a window, or the headless platform (with a hidden GL context when a
// screenshot is asked for).
struct ChosenPlatform {
    std::unique_ptr<platform::SdlPlatform> window;
    std::unique_ptr<platform::HeadlessPlatform> headless;
    std::unique_ptr<platform::SdlWindow> offscreenWindow;
    std::unique_ptr<platform::SdlRenderBackend> offscreenRender;
    platform::SdlRenderBackend* gl = nullptr;  // the GL renderer of either, if any
    engine::Platform ports;
};

std::unique_ptr<platform::SdlRenderBackend> OpenOffscreen(const Options& options, ChosenPlatform& chosen) {
    platform::WindowSettings settings;
    settings.visible = false;
    settings.size = {16, 16};
    std::string error;
    chosen.offscreenWindow = platform::SdlWindow::Open(settings, &error);
    if (chosen.offscreenWindow) {
        auto render =
            std::make_unique<platform::SdlRenderBackend>(*chosen.offscreenWindow, &chosen.headless->fonts, false);
        if (render->Init({.samples = 4, .assetRoot = options.assetsDir}, &error)) {
            render->SetDrawing(false);  // only the screenshot's frame is drawn
            return render;
        }
    }
    engine::Log::Error("[skillet] no offscreen GL context for the screenshot: {0}", error);
    chosen.offscreenWindow.reset();
    return nullptr;
}

// The one place where the platform is chosen.
ChosenPlatform OpenPlatform(const Options& options) {
    ChosenPlatform chosen;
    if (!options.headless) {
        platform::SdlPlatformSettings settings;
        settings.window.title = engine::Application::productName();
        settings.render.assetRoot = options.assetsDir;
        // The first frame's text needs the UI font, the largest file the start reads (4 MB).
        settings.prefetchAssets = {engine::Fonts::kDefaultFont};
        std::string error;
        chosen.window = platform::SdlPlatform::Open(settings, &error);
        if (chosen.window) {
            chosen.gl = &chosen.window->render();
            chosen.ports = chosen.window->Ports();
            engine::Log::Info("[skillet] window {0}x{1}, {2}", chosen.window->window().WindowSize().x,
                              chosen.window->window().WindowSize().y, chosen.window->window().description());
            return chosen;
        }
        engine::Log::Error("[skillet] no window ({0}); running headless", error);
    }
    chosen.headless = std::make_unique<platform::HeadlessPlatform>();
    chosen.ports = chosen.headless->Ports();
    if (!options.screenshot.empty()) {
        chosen.offscreenRender = OpenOffscreen(options, chosen);
        if (chosen.offscreenRender) {
            chosen.gl = chosen.offscreenRender.get();
            chosen.ports.render = chosen.gl;
        }
    }
    return chosen;
}

bool FramesLeft(const Options& options, long long frame) {
    return !options.frames || frame < *options.frames;
}

// What the tools do around each tick: the frame log learns the frame, the watcher looks after.
struct TickHooks {
    std::function<void(uint64_t)> before;
    std::function<void(uint64_t)> after;
};

void Tick(engine::World& world, const TickHooks& hooks, long long frame) {
    if (hooks.before) hooks.before(uint64_t(frame));
    world.Tick(kFixedFrame);
    if (hooks.after) hooks.after(uint64_t(frame));
}

void RunHeadless(const Options& options, engine::World& world, ChosenPlatform& chosen, const TickHooks& hooks) {
    for (long long frame = 0; FramesLeft(options, frame); ++frame) {
        // Worker results (save data) land between frames, so a headless run is the same every time.
        if (!chosen.headless->tasks.WaitIdle(std::chrono::seconds(10)))
            engine::Log::Warn("Background work still running after 10 s; the frame goes on");
        Tick(world, hooks, frame);
        if (engine::Application::IsQuitRequested()) break;
    }
}

// Sound pauses while the game is in the background, unless the game paused it itself.
void SetBackgroundSound(platform::SdlPlatform& sdl, bool background) {
    const engine::AudioSystem* audio = engine::AudioSystem::Find();
    if (audio && audio->paused()) return;
    if (background)
        sdl.audio().PauseAll();
    else
        sdl.audio().ResumeAll();
}

constexpr long long kMaxBootFrames = 120;

bool PreloadLoaded() {
    return engine::Scenes::GetByName("Preload").IsLoaded();
}

// The boot shows nothing: its frames run back to back, undrawn and without waiting for real
// time, each after the background work of the last (as in a headless run), until the Preload
// scene is loaded (at most kMaxBootFrames). Returns the frames run.
long long RunBoot(const Options& options, engine::World& world, platform::SdlPlatform& sdl, const TickHooks& hooks) {
    long long frame = 0;
    sdl.render().SetDrawing(false);
    while (FramesLeft(options, frame) && frame < kMaxBootFrames && !PreloadLoaded()) {
        sdl.PumpEvents();
        if (sdl.quitRequested() || engine::Application::IsQuitRequested()) break;
        if (!sdl.tasks.WaitIdle(std::chrono::seconds(10)))
            engine::Log::Warn("Background work still running after 10 s; the frame goes on");
        Tick(world, hooks, frame);
        ++frame;
        if (engine::Application::IsQuitRequested()) break;
    }
    return frame;
}

void RunWindowed(const Options& options, engine::World& world, platform::SdlPlatform& sdl, const TickHooks& hooks) {
    long long frame = RunBoot(options, world, sdl, hooks);
    platform::FrameClock clock;
    // Real time counts from here; the first frame after the boot is due at once.
    auto last = ProcessClock::now() - clock.step();
    auto nextDraw = last;
    bool background = false;
    bool started = false;
    while (FramesLeft(options, frame)) {
        sdl.PumpEvents();
        if (sdl.quitRequested() || engine::Application::IsQuitRequested()) break;
        if (sdl.inBackground() != background) {
            background = sdl.inBackground();
            SetBackgroundSound(sdl, background);
            engine::Application::Report(background ? engine::AppEvent::Background : engine::AppEvent::Foreground);
            // Whatever is being saved is written before the game sits in the background.
            if (background) sdl.tasks.WaitIdle(std::chrono::seconds(5));
            engine::Log::Info(background ? "[skillet] in the background at frame {0}: paused"
                                         : "[skillet] back at frame {0}: resumed",
                              frame);
        }
        if (background) {
            sdl.WaitForEvent(100);
            clock.Reset();
            last = ProcessClock::now();
            continue;
        }
        const auto now = ProcessClock::now();
        const int steps = clock.Advance(now - last);
        last = now;
        if (steps == 0) {
            SDL_Delay(Uint32(std::max<int64_t>(
                1, std::chrono::duration_cast<std::chrono::milliseconds>(clock.UntilNextStep()).count())));
            continue;
        }
        // The target frame rate of the game definitions bounds the frames drawn, not the steps.
        const int target = engine::Application::targetFrameRate();
        const bool drawDue = target <= 0 || now >= nextDraw;
        if (drawDue && target > 0)
            nextDraw = now + std::chrono::nanoseconds(1'000'000'000 / target) - std::chrono::microseconds(500);
        for (int i = 0; i < steps && FramesLeft(options, frame); ++i) {
            sdl.render().SetDrawing(drawDue && i == steps - 1);
            Tick(world, hooks, frame);
            ++frame;
            if (engine::Application::IsQuitRequested()) break;
        }
        // The sound device has been opening since the start; once a frame is shown it is waited
        // for, and the game controllers open.
        if (drawDue && !started) {
            sdl.FinishStart();
            started = true;
        }
    }
}

constexpr size_t kMaxDrawTimes = 1 << 20;

// The draw and show times of the shown frames, for the measurements in the README.
void LogDrawTimes(std::vector<std::chrono::nanoseconds> times, std::vector<std::chrono::nanoseconds> showTimes,
                  const platform::RenderStats& last) {
    if (times.empty() || showTimes.empty()) return;
    std::sort(times.begin(), times.end());
    std::sort(showTimes.begin(), showTimes.end());
    auto ms = [](std::chrono::nanoseconds t) { return std::chrono::duration<double, std::milli>(t).count(); };
    engine::Log::Info(
        "[skillet] {0} frames shown; render begin to last draw: median {1:.3f} ms, max {2:.3f} ms; to the swap's "
        "return: median {3:.3f} ms; last frame: {4} 3D draw calls, {5} UI draw calls",
        times.size(), ms(times[times.size() / 2]), ms(times.back()), ms(showTimes[showTimes.size() / 2]),
        last.meshDrawCalls + last.particleDrawCalls, last.uiDrawCalls);
}

// What the last frame drew: counted by the null backend in a headless run, by the GL backend
// otherwise.
nlohmann::json RenderCounts(const ChosenPlatform& chosen) {
    if (chosen.headless && chosen.ports.render == &chosen.headless->render) {
        const platform::DrawCounts& c = chosen.headless->render.lastFrame();
        return {{"meshes", c.meshes},
                {"meshDrawCalls", c.meshBatches},
                {"particles", c.particles},
                {"particleDrawCalls", c.particles > 0 ? 1 : 0},
                {"uiItems", c.uiItems}};
    }
    if (!chosen.gl) return nullptr;
    const platform::RenderStats& s = chosen.gl->lastStats();
    return {{"meshes", s.meshInstances},
            {"meshDrawCalls", s.meshDrawCalls},
            {"particleDrawCalls", s.particleDrawCalls},
            {"uiDrawCalls", s.uiDrawCalls}};
}

}  // namespace

int RunGame(const Options& options, ProcessClock::time_point started) {
    // The log file first, so it has every line of the run.
    std::shared_ptr<FrameLogFile> logFile;
    if (!options.logFile.empty()) {
        logFile = FrameLogFile::Open(options.logFile);
        if (logFile) engine::Log::AddSink(logFile);
    }

    engine::ComponentRegistry registry;
    Game::RegisterAllComponents(registry);
    ChosenPlatform chosen = OpenPlatform(options);

    // Scripted input replaces the device's; recording wraps whichever input there is.
    std::unique_ptr<InputScriptPlayer> script;
    if (!options.inputFile.empty()) {
        script = std::make_unique<InputScriptPlayer>(LoadInputScript(options.inputFile));
        chosen.ports.input = script.get();
    }
    std::unique_ptr<AutoPlayer> bot;
    if (options.autoplay) {
        bot = std::make_unique<AutoPlayer>();
        chosen.ports.input = bot.get();
    }
    std::unique_ptr<InputRecorder> recorder;
    if (!options.recordFile.empty()) {
        recorder = std::make_unique<InputRecorder>(chosen.ports.input);
        chosen.ports.input = recorder.get();
    }

    if (chosen.gl && !options.screenshot.empty() && options.screenshotFrame)
        chosen.gl->RequestScreenshot(*options.screenshotFrame, options.screenshot);
    FrameTimeGraph frameTimes;
    std::vector<std::chrono::nanoseconds> drawTimes;  // render begin to last draw, per shown frame
    std::vector<std::chrono::nanoseconds> showTimes;  // render begin to the swap's return
    if (chosen.gl && options.debugDraw) {
        chosen.gl->SetDebugLines([](std::vector<platform::DebugLine>& lines) { CollectDebugLines(lines); });
        chosen.gl->SetOverlay([&frameTimes](std::vector<platform::UiQuad>& quads) { frameTimes.AppendQuads(quads); });
    }
    // Kept for the whole run: the callback below reads them after every swap.
    bool preloadShown = false;
    auto lastShown = ProcessClock::now();
    if (chosen.window) {
        platform::SdlRenderBackend& render = chosen.window->render();
        render.SetOnPresented([&, started](uint64_t frame) {
            const auto now = ProcessClock::now();
            frameTimes.Add(now - lastShown);
            lastShown = now;
            if (drawTimes.size() < kMaxDrawTimes) {
                drawTimes.push_back(render.lastDrawTime());
                showTimes.push_back(render.lastShowTime());
            }
            if (preloadShown || !PreloadLoaded()) return;
            preloadShown = true;
            const auto ms = std::chrono::duration<double, std::milli>(now - started).count();
            engine::Log::Info("[skillet] first frame of Preload shown {0:.1f} ms after start (frame {1})", ms, frame);
        });
    }

    engine::World world(chosen.ports);
    Game::GameSetupOptions setup;
    setup.assetsRoot = options.assetsDir;
    if (!options.dataDir.empty()) setup.dataDir = options.dataDir;
    setup.firstScene = options.scene;
    setup.randomSeed = options.seed;
    setup.stageId = options.stage;
    // The local stand-ins of the outside services; they go before the world.
    if (setup.dataDir) engine::DataFolders::SetWritableOverride(*setup.dataDir);
    platform::LocalServices services(
        world, {.settings = options.servicesFile.empty() ? platform::ServiceSettings{}
                                                         : platform::ServiceSettings::Load(options.servicesFile),
                .dataDir = engine::DataFolders::Writable(),
                .assetsRoot = options.assetsDir});
    setup.services = services.Ports();
    // With a window the ads are drawn and closed by the player, and with --autoplay by the bot
    // (also headless); other headless runs have them close themselves.
    platform::UiAdPresenter adViews;
    if (chosen.window || options.autoplay) services.ads.SetPresenter(&adViews);
    setup.credentials = Game::Credentials::Load(
        *chosen.ports.files, SKILLET_DEFAULT_CREDENTIALS,
        options.credentialsFile.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.credentialsFile));
    if (!Game::StartGame(world, registry, setup)) {
        Game::ServiceRegistry::Clear();
        services.ads.SetPresenter(nullptr);
        if (logFile) engine::Log::RemoveSink(logFile);
        return EXIT_FAILURE;
    }

    StateWatcher watcher;
    TickHooks hooks;
    hooks.before = [&logFile](uint64_t frame) {
        if (logFile) logFile->SetFrame(frame);
    };
    hooks.after = [&watcher](uint64_t frame) { watcher.AfterFrame(frame); };

    if (chosen.window) {
        RunWindowed(options, world, *chosen.window, hooks);
    } else {
        engine::Log::Info("{0}: headless run{1}", engine::Application::productName(),
                          options.frames ? " for " + std::to_string(*options.frames) + " frames" : std::string());
        RunHeadless(options, world, chosen, hooks);
    }
    if (chosen.gl && chosen.gl->pendingScreenshot())
        engine::Log::Error("[skillet] screenshot not written: the run ended before frame {0}",
                           *chosen.gl->pendingScreenshot());
    if (recorder) recorder->Save(options.recordFile);
    if (chosen.window) LogDrawTimes(drawTimes, showTimes, chosen.window->render().lastStats());
    if (!options.dumpStateFile.empty()) {
        nlohmann::json dump = BuildStateDump(watcher, &services);
        dump["render"] = RenderCounts(chosen);
        WriteStateDump(options.dumpStateFile, dump);
    }
    // Last chance for what is not saved yet; then a save still being written ends before the world goes.
    engine::Application::Report(engine::AppEvent::Quit);
    Game::GameDataUtility::Release();
    Game::ServiceRegistry::Clear();
    services.ads.SetPresenter(nullptr);
    if (logFile) engine::Log::RemoveSink(logFile);
    return engine::Application::exitCode();
}

}  // namespace skillet
