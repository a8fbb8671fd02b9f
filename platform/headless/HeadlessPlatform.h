#pragma once
// HeadlessPlatform: a whole platform without a window or a sound card, for headless runs, tests,
// tools and benchmarks: scripted input, silent audio that keeps time, a render backend that
// counts draws, this machine's files and a task queue on worker threads. Hand Ports() to the
// World; the platform must outlive it.
//
//   platform::HeadlessPlatform headless;
//   engine::World world(headless.Ports());

#include "engine/core/Platform.h"
#include "engine/core/ScriptedInput.h"
#include "platform/headless/LocalFileSystem.h"
#include "platform/headless/NullRenderBackend.h"
#include "platform/headless/SilentAudioBackend.h"
#include "platform/headless/ThreadTaskQueue.h"

namespace platform {

struct HeadlessSettings {
    int workerThreads = 2;  // 0 runs tasks on the thread that queues them
    size_t maxVoices = 64;  // a mixer's channel count
    int width = 720;        // the counted surface, in pixels
    int height = 1280;
};

class HeadlessPlatform {
public:
    explicit HeadlessPlatform(const HeadlessSettings& settings = {})
        : audio(settings.maxVoices), render(settings.width, settings.height), tasks(settings.workerThreads) {}
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    engine::Platform Ports() {
        engine::Platform ports;
        ports.input = &input;
        ports.audio = &audio;
        ports.render = &render;
        ports.files = &files;
        ports.tasks = &tasks;
        return ports;
    }

    engine::ScriptedInput input;
    SilentAudioBackend audio;
    NullRenderBackend render;
    LocalFileSystem files;
    ThreadTaskQueue tasks;  // last: it finishes its tasks first when the platform goes
};

}  // namespace platform
