#include "app/skillet/Session.h"

#include "app/skillet/StopSignals.h"

#include "app/skillet/tools/AutoPlayer.h"
#include "app/skillet/tools/ConsentTaps.h"
#include "app/skillet/tools/CoverageProbe.h"
#include "app/skillet/tools/DebugDraw.h"
#include "app/skillet/tools/FrameLogFile.h"
#include "app/skillet/tools/InputRecorder.h"
#include "app/skillet/tools/InputScript.h"

#include "engine/assets/DataFolders.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "game/GameSetup.h"
#include "game/services/Credentials.h"
#include "platform/sdk/local/LocalServices.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

namespace skillet {
namespace {

constexpr double kFixedFrame = 1.0 / 60.0;
constexpr long long kMaxBootFrames = 120;

bool PreloadLoaded() {
    return engine::Scenes::GetByName("Preload").IsLoaded();
}

void WaitForWorkers(platform::ThreadTaskQueue& tasks) {
    if (!tasks.WaitIdle(std::chrono::seconds(10)))
        engine::Log::Warn("Background work still running after 10 s; the frame goes on");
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

}  // namespace

Session::Session(const Options& options, ProcessClock::time_point processStart)
    : m_options(options), m_timings(processStart) {
    // The log file first, so it has every line of the run.
    if (!m_options.logFile.empty()) {
        m_logFile = FrameLogFile::Open(m_options.logFile);
        if (m_logFile) engine::Log::AddSink(m_logFile);
    }
    Game::RegisterAllComponents(m_registry);
    m_platform = OpenPlatform(m_options);
    OpenInput();
    ShowTimings();
    m_started = StartGame();
    if (!m_started) return;
    if (m_options.objectCoverage) m_coverage = std::make_unique<CoverageProbe>();
    if (m_platform.window) {
        m_platform.window->render().SetDrawing(false);  // the boot shows nothing
    } else {
        StopSignals::Install();  // a window's SDL turns them into a quit event
        engine::Log::Info("{0}: headless run{1}", engine::Application::productName(),
                          m_options.frames ? " for " + std::to_string(*m_options.frames) + " frames" : std::string());
    }
}

Session::~Session() {
    if (m_started && !m_finished) Finish();
    // The members go in turn: the stand-ins before the world, which forgets their ports as it
    // shuts down; the log file keeps the lines up to here.
    if (m_logFile) engine::Log::RemoveSink(m_logFile);
}

// Scripted input replaces the device's; the consent taps, then recording, wrap whichever input
// there is.
void Session::OpenInput() {
    engine::Platform& ports = m_platform.ports;
    if (!m_options.inputFile.empty()) {
        m_script = std::make_unique<InputScriptPlayer>(LoadInputScript(*ports.files, m_options.inputFile));
        ports.input = m_script.get();
    }
    if (m_options.autoplay) {
        std::vector<Route> routes;
        if (!m_options.routeFile.empty()) {
            std::string error;
            routes = ReadRoutes(m_options.routeFile, error);
            if (!error.empty()) engine::Log::Error("[AutoPlayer] the routes are not read: {0}", error);
        }
        m_bot = std::make_unique<AutoPlayer>(&m_adViews, std::move(routes));
        ports.input = m_bot.get();
    }
    if (m_options.acceptConsent) {
        m_consent = std::make_unique<ConsentTaps>(ports.input);
        ports.input = m_consent.get();
    }
    if (!m_options.recordFile.empty()) {
        m_recorder = std::make_unique<InputRecorder>(ports.input);
        ports.input = m_recorder.get();
    }
}

// The screenshot, the debug drawing and the timing probes of the GL renderer.
void Session::ShowTimings() {
    platform::SdlRenderBackend* gl = m_platform.gl;
    if (gl && !m_options.screenshot.empty() && m_options.screenshotFrame)
        gl->RequestScreenshot(*m_options.screenshotFrame, m_options.screenshot);
    if (gl && m_options.debugDraw) {
        gl->SetDebugLines([](std::vector<platform::DebugLine>& lines) { CollectDebugLines(lines); });
        gl->SetOverlay([this](std::vector<platform::UiQuad>& quads) { m_timings.graph().AppendQuads(quads); });
    }
    if (m_platform.window) {
        platform::SdlRenderBackend& render = m_platform.window->render();
        render.SetOnPresented([this, &render](uint64_t frame) { m_timings.OnPresented(render, frame); });
    }
}

bool Session::StartGame() {
    m_world = std::make_unique<engine::World>(m_platform.ports);
    Game::GameStart setup;
    setup.assetsRoot = m_options.assetsDir;
    if (!m_options.dataDir.empty()) setup.dataDir = m_options.dataDir;
    setup.firstScene = m_options.scene;
    setup.randomSeed = m_options.seed;
    setup.stageId = m_options.stage;
    setup.progression = m_options.progression;
    // The local stand-ins of the outside services; they go before the world.
    if (setup.dataDir) engine::DataFolders::SetWritableOverride(*setup.dataDir);
    m_services = std::make_unique<platform::LocalServices>(
        *m_world, platform::LocalServicesOptions{.settings = m_options.servicesFile.empty()
                                                                 ? platform::ServiceSettings{}
                                                                 : platform::ServiceSettings::Load(
                                                                       *m_platform.ports.files, m_options.servicesFile),
                                                 .dataDir = engine::DataFolders::Writable(),
                                                 .assetsRoot = m_options.assetsDir});
    setup.services = m_services->Ports();
    // With a window the ads are drawn and closed by the player, and with --autoplay by the bot
    // (also headless); other headless runs have them close themselves.
    if (m_platform.window || m_options.autoplay) m_services->ads.SetPresenter(&m_adViews);
    setup.credentials = Game::Credentials::Load(*m_platform.ports.files, SKILLET_DEFAULT_CREDENTIALS,
                                                m_options.credentialsFile.empty()
                                                    ? std::nullopt
                                                    : std::optional<std::filesystem::path>(m_options.credentialsFile));
    return Game::StartGame(*m_world, m_registry, setup);
}

bool Session::FramesLeft() const {
    return !m_options.frames || m_frame < *m_options.frames;
}

void Session::Tick() {
    if (m_logFile) m_logFile->SetFrame(uint64_t(m_frame));
    m_world->Tick(kFixedFrame);
    m_watcher.AfterFrame(uint64_t(m_frame));
    if (m_coverage) m_coverage->AfterFrame(*m_world, uint64_t(m_frame));
    ++m_frame;
}

bool Session::Step() {
    if (!m_started || m_finished || !FramesLeft()) return false;
    return m_platform.window ? StepWindowed() : StepHeadless();
}

bool Session::StepHeadless() {
    if (const int signal = StopSignals::Received()) {
        engine::Log::Info("[skillet] stopped by {0} after {1} frames", StopSignals::Name(signal), m_frame);
        return false;
    }
    Tick();
    return FramesLeft() && !engine::Application::IsQuitRequested();
}

// The boot shows nothing: its frames run back to back, undrawn and without waiting for real
// time, each after the background work of the last (as in a headless run), until the Preload
// scene is loaded (at most kMaxBootFrames).
bool Session::Booting() const {
    return m_phase == Phase::Boot && m_frame < kMaxBootFrames && !PreloadLoaded();
}

void Session::StartRealTime() {
    m_phase = Phase::RealTime;
    // Real time counts from here; the first frame after the boot is due at once.
    m_last = ProcessClock::now() - m_clock.step();
}

bool Session::StepWindowed() {
    platform::SdlPlatform& sdl = *m_platform.window;
    m_ahead = false;
    sdl.PumpEvents();
    if (sdl.quitRequested() || engine::Application::IsQuitRequested()) return false;
    if (Booting()) {
        Tick();
        return FramesLeft() && !engine::Application::IsQuitRequested();
    }
    if (m_phase == Phase::Boot) StartRealTime();
    if (sdl.inBackground() != m_background) NoteBackground(sdl.inBackground());
    const auto now = ProcessClock::now();
    if (m_background) {
        m_clock.Reset();
        m_last = now;
        return true;
    }
    const int steps = m_clock.Advance(now - m_last);
    m_last = now;
    if (steps == 0) {
        m_ahead = true;
        return true;
    }
    // The target frame rate of the game definitions bounds the frames drawn, not the steps.
    const int target = engine::Application::targetFrameRate();
    const bool drawDue = m_pacer.Due(now, target);
    for (int i = 0; i < steps && FramesLeft(); ++i) {
        sdl.render().SetDrawing(drawDue && i == steps - 1);
        Tick();
        ++m_realTimeSteps;
        if (engine::Application::IsQuitRequested()) break;
    }
    // The sound device has been opening since the start; once a frame is shown it is waited
    // for, and the game controllers open.
    if (drawDue && !m_shown) {
        sdl.FinishStart();
        m_shown = true;
    }
    return FramesLeft() && !engine::Application::IsQuitRequested();
}

void Session::NoteBackground(bool background) {
    platform::SdlPlatform& sdl = *m_platform.window;
    m_background = background;
    SetBackgroundSound(sdl, background);
    engine::Application::Report(background ? engine::AppEvent::Background : engine::AppEvent::Foreground);
    // Whatever is being saved is written before the game sits in the background (the next wait).
    m_saveBeforeWait = background;
    engine::Log::Info(
        background ? "[skillet] in the background at frame {0}: paused" : "[skillet] back at frame {0}: resumed",
        m_frame);
    if (!background) {
        m_clock.Reset();
        m_last = ProcessClock::now();
    }
}

void Session::WaitForNextStep() {
    if (!m_started) return;
    if (!m_platform.window) {
        WaitForWorkers(m_platform.headless->tasks);
        return;
    }
    platform::SdlPlatform& sdl = *m_platform.window;
    if (Booting()) {
        WaitForWorkers(sdl.tasks);
    } else if (m_background) {
        if (m_saveBeforeWait) sdl.tasks.WaitIdle(std::chrono::seconds(5));
        m_saveBeforeWait = false;
        sdl.WaitForEvent(100);
    } else if (m_ahead) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.UntilNextStep()).count();
        SDL_Delay(Uint32(std::max<int64_t>(1, wait)));
    }
}

int Session::Finish() {
    if (!m_started) return EXIT_FAILURE;
    if (m_finished) return engine::Application::exitCode();
    m_finished = true;
    platform::SdlRenderBackend* gl = m_platform.gl;
    if (gl && gl->pendingScreenshot())
        engine::Log::Error("[skillet] screenshot not written: the run ended before frame {0}",
                           *gl->pendingScreenshot());
    if (m_recorder) m_recorder->Save(m_options.recordFile);
    if (m_platform.window) m_timings.LogSummary(m_platform.window->render(), m_realTimeSteps);
    if (m_coverage) m_coverage->LogSummary();
    if (!m_options.dumpStateFile.empty())
        WriteStateDump(m_options.dumpStateFile, m_watcher, m_services.get(),
                       m_platform.CountLastFrame(*m_world, m_frame > 0));
    // Last chance for what is not saved yet; then a save still being written ends before the world goes.
    engine::Application::Report(engine::AppEvent::Quit);
    return engine::Application::exitCode();
}

}  // namespace skillet
