#pragma once
// SdlPlatform: the windowed platform. A window with its GL renderer, touch and mouse input,
// sound on SDL_mixer (the device opens while the game starts; silent where there is no sound
// device, with one info line), text through SDL_ttf, the system's browser, this machine's files
// and a task queue. Hand Ports() to the World; the platform must outlive it.
//
// PumpEvents() reads SDL's events once per loop: pointer events go to the input, closing the
// window or Escape asks to quit, and minimising or losing focus sends the game to the
// background (held pointers are released); restoring or regaining focus brings it back.

#include "engine/ports/AudioBackend.h"
#include "engine/ports/Platform.h"
#include "platform/headless/LocalFileSystem.h"
#include "platform/headless/ThreadTaskQueue.h"
#include "platform/sdl/PendingAudioBackend.h"
#include "platform/sdl/PointerTracker.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/sdl/SdlVibrator.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/text/TtfFontBackend.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebUrlOpener.h"
#else
#include "platform/sdl/XdgUrlOpener.h"
#endif

#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace platform {

struct SdlPlatformSettings {
    WindowSettings window;
    SdlRenderSettings render;
    int mixerChannels = 32;
    engine::VoiceLimits voiceLimits = engine::VoiceLimits::Game();
    int workerThreads = 2;
    // Assets (addresses in render.assetRoot) read on threads of their own while the window
    // opens, for the first frames.
    std::vector<std::string> prefetchAssets;
};

class SdlPlatform {
public:
    // Null, with the reason in *error, when no window with a GL context can be opened.
    static std::unique_ptr<SdlPlatform> Open(const SdlPlatformSettings& settings, std::string* error);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    engine::Platform Ports();

    // Handles every pending event. `onEvent` (when set) sees each event first.
    void PumpEvents();
    void SetEventObserver(std::function<void(const SDL_Event&)> observer) { m_observer = std::move(observer); }
    // Blocks up to `ms` milliseconds for the next event (while in the background).
    void WaitForEvent(int ms);

    bool quitRequested() const { return m_quit; }
    bool inBackground() const { return m_minimised || !m_focused; }

    SdlWindow& window() { return *m_window; }
    PointerTracker input;
    SdlRenderBackend& render() { return *m_render; }
    // The sound output; the device may still be opening (see PendingAudioBackend).
    engine::AudioBackend& audio() { return *m_audio; }
    // What waits until the first frame is shown: the sound device is waited for (it opens, or
    // fails with one info line) and the game controllers are opened.
    void FinishStart() {
        m_audio->Settle();
        vibrator.Start();
    }
    LocalFileSystem files;
    TtfFontBackend fonts;  // the same font library as the headless runs
#ifdef __EMSCRIPTEN__
    WebUrlOpener urlOpener;  // a new tab of the page's browser
#else
    XdgUrlOpener urlOpener;
#endif
    SdlVibrator vibrator;
    ThreadTaskQueue tasks;

private:
    explicit SdlPlatform(int workerThreads) : tasks(workerThreads) {}
    void Handle(const SDL_Event& event);

    std::unique_ptr<SdlWindow> m_window;
    std::unique_ptr<SdlRenderBackend> m_render;
    std::unique_ptr<PendingAudioBackend> m_audio;
    std::function<void(const SDL_Event&)> m_observer;
    bool m_quit = false;
    bool m_minimised = false;
    bool m_focused = true;
};

}  // namespace platform
