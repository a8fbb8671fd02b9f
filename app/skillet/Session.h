#pragma once
// Session: one run of the game. It owns the platform (see ChosenPlatform.h), the world with the
// game started on it, the local service stand-ins and the testers' tools, and runs one frame per
// Step(). The desktop calls Step() and WaitForNextStep() in turn until Step() says the run is
// over; a front end with a frame callback of its own calls Step() from it. Finish() writes the
// testers' outputs; the destructor puts everything away, the log file last.
//
//   Session session(options, processStart);
//   if (!session.started()) return EXIT_FAILURE;
//   do session.WaitForNextStep(); while (session.Step());
//   return session.Finish();

#include "app/skillet/ChosenPlatform.h"
#include "app/skillet/FrameTimings.h"
#include "app/skillet/Options.h"
#include "app/skillet/tools/StateDump.h"

#include "engine/data/ComponentRegistry.h"
#include "platform/sdk/local/UiAdPresenter.h"
#include "platform/sdl/DrawPacer.h"
#include "platform/sdl/FrameClock.h"

#include <memory>

namespace engine {
class InputSource;
class World;
}  // namespace engine

namespace platform {
class LocalServices;
}

namespace skillet {

class AutoPlayer;
class ConsentTaps;
class CoverageProbe;
class FrameLogFile;
class InputRecorder;
class InputScriptPlayer;

class Session {
public:
    Session(const Options& options, ProcessClock::time_point processStart);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // False when the game could not start (an error line said why); the session then only
    // puts itself away.
    bool started() const { return m_started; }

    // One frame; never waits. Headless and while the window's boot runs: one tick. In a window
    // afterwards: the fixed ticks real time asks for (none when ahead of it or in the
    // background), the last of them drawn. False once the run is over: its frames are used up,
    // a quit was asked for or the window was closed.
    bool Step();
    // The desktop's wait before the next Step: the background work of the last frame (headless
    // and during the boot, so its results land between frames), else real time until the next
    // tick is due, or an event while in the background.
    void WaitForNextStep();
    // Writes the testers' outputs and tells the game it ends; returns the exit code.
    int Finish();

private:
    enum class Phase { Boot, RealTime };

    void OpenInput();
    void ShowTimings();
    bool StartGame();
    bool StepHeadless();
    bool StepWindowed();
    bool Booting() const;
    void StartRealTime();
    void NoteBackground(bool background);
    void Tick();
    bool FramesLeft() const;

    Options m_options;
    std::shared_ptr<FrameLogFile> m_logFile;
    engine::ComponentRegistry m_registry;
    ChosenPlatform m_platform;
    std::unique_ptr<InputScriptPlayer> m_script;
    std::unique_ptr<AutoPlayer> m_bot;
    std::unique_ptr<ConsentTaps> m_consent;
    std::unique_ptr<InputRecorder> m_recorder;
    FrameTimings m_timings;
    platform::UiAdPresenter m_adViews;  // outlives the stand-ins that show through it
    std::unique_ptr<engine::World> m_world;
    std::unique_ptr<platform::LocalServices> m_services;
    StateWatcher m_watcher;
    std::unique_ptr<CoverageProbe> m_coverage;
    bool m_started = false;
    bool m_finished = false;

    long long m_frame = 0;          // ticks run
    long long m_realTimeSteps = 0;  // of them, after the boot in a window
    Phase m_phase = Phase::Boot;
    platform::FrameClock m_clock;
    ProcessClock::time_point m_last;  // real time counted up to here
    platform::DrawPacer m_pacer;      // the frames the target frame rate draws
    bool m_background = false;
    bool m_saveBeforeWait = false;  // just went to the background
    bool m_ahead = false;           // the last step found no tick due
    bool m_shown = false;           // a frame has been drawn since the boot
};

}  // namespace skillet
