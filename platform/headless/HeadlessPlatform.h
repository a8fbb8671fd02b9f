#pragma once
// HeadlessPlatform: a whole platform without a window or a sound card, for headless runs, tests,
// tools and benchmarks: scripted input, silent audio that keeps time, a render backend that
// counts draws, this machine's files, a task queue on worker threads, the shared font library,
// and stand-ins that record the URLs opened and the vibrations asked for. Hand Ports() to the
// World; the platform must outlive it.
//
//   platform::HeadlessPlatform headless;
//   engine::World world(headless.Ports());

#include "engine/core/ScriptedInput.h"
#include "engine/ports/Platform.h"
#include "platform/headless/LocalFileSystem.h"
#include "platform/headless/NullRenderBackend.h"
#include "platform/headless/RecordingUrlOpener.h"
#include "platform/headless/RecordingVibrator.h"
#include "platform/headless/SilentAudioBackend.h"
#include "platform/headless/ThreadTaskQueue.h"
#include "platform/text/TtfFontBackend.h"

namespace platform {

struct HeadlessSettings {
    int workerThreads = 2;  // 0 runs tasks on the thread that queues them
    size_t maxVoices = 64;  // a mixer's channel count
    engine::VoiceLimits voiceLimits = engine::VoiceLimits::Game();
    int width = 720;  // the counted surface, in pixels
    int height = 1280;
};

class HeadlessPlatform {
public:
    explicit HeadlessPlatform(const HeadlessSettings& settings = {})
        : audio(settings.maxVoices, settings.voiceLimits),
          render(settings.width, settings.height),
          tasks(settings.workerThreads) {}
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    engine::Platform Ports() {
        engine::Platform ports;
        ports.input = &input;
        ports.audio = &audio;
        ports.render = &render;
        ports.files = &files;
        ports.tasks = &tasks;
        ports.fonts = &fonts;
        ports.urlOpener = &urlOpener;
        ports.vibrator = &vibrator;
        return ports;
    }

    engine::ScriptedInput input;
    SilentAudioBackend audio;
    NullRenderBackend render;
    LocalFileSystem files;
    TtfFontBackend fonts;  // the same font library as the window: real glyph metrics
    RecordingUrlOpener urlOpener;
    RecordingVibrator vibrator;
    ThreadTaskQueue tasks;  // last: it finishes its tasks first when the platform goes
};

}  // namespace platform
