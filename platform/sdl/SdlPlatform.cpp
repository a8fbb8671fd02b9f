/*
 * Brings up the window, the sound and the renderer, lends them to the engine as ports, and turns
 * SDL's events into input and window state. Events from PumpEvents and WaitForEvent both end in
 * Handle, where the observer comes first, then the pointer tracker, then the quit, minimise and
 * focus flags.
 */
#include "platform/sdl/SdlPlatform.h"

#include "engine/core/Log.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlInput.h"

#include <SDL2/SDL.h>

namespace platform {

std::unique_ptr<SdlPlatform> SdlPlatform::Open(const SdlPlatformSettings& settings, std::string* error) {
    std::unique_ptr<SdlPlatform> p(new SdlPlatform(settings.workerThreads));
    ConfigureInputHints();
    for (const std::string& address : settings.prefetchAssets) p->files.Prefetch(settings.render.assetRoot, address);
    p->m_window = SdlWindow::Open(settings.window, error);
    if (!p->m_window) return nullptr;
    // The sound device opens while the game starts. Not earlier: loading SDL_mixer and the sound
    // driver beside the GL driver's loading would make both wait for the dynamic loader.
    p->m_audio = std::make_unique<PendingAudioBackend>(SdlAudioBackend::StartOpening(), settings.mixerChannels,
                                                       settings.voiceLimits);
    p->m_render = std::make_unique<SdlRenderBackend>(*p->m_window, &p->fonts, settings.window.visible);
    // Returning null destroys `p`, and its destructor takes down the sound, the renderer and the
    // window made so far.
    if (!p->m_render->Init(settings.render, error)) return nullptr;
    return p;
}

SdlPlatform::~SdlPlatform() {
    // The audio and the renderer go before the window and SDL itself.
    m_audio.reset();
    m_render.reset();
    m_window.reset();
}

engine::Platform SdlPlatform::Ports() {
    // The ports are bare pointers to objects this SdlPlatform owns, so they must not be used after
    // it is gone.
    engine::Platform ports;
    ports.input = &input;
    ports.audio = m_audio.get();
    ports.render = m_render.get();
    ports.files = &files;
    ports.tasks = &tasks;
    ports.fonts = &fonts;
    ports.urlOpener = &urlOpener;
    ports.vibrator = &vibrator;
    return ports;
}

void SdlPlatform::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

void SdlPlatform::WaitForEvent(int ms) {
    SDL_Event event;
    // The wait takes the event off the queue, so it is handled here; PumpEvents then empties the
    // rest without waiting.
    if (SDL_WaitEventTimeout(&event, ms)) Handle(event);
    PumpEvents();
}

void SdlPlatform::Handle(const SDL_Event& event) {
    if (m_observer) m_observer(event);
    // A pointer event ends here, after the observer has seen it.
    if (FeedPointerEvent(event, m_window->WindowSize(), input)) return;
    switch (event.type) {
        case SDL_QUIT:
            m_quit = true;
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE) m_quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != m_window->id()) break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    m_quit = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    m_minimised = true;
                    // The release of a held pointer may never reach a window that is out of sight,
                    // so held touches end now. Losing the focus does the same.
                    input.CancelAll();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    m_minimised = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    m_focused = false;
                    input.CancelAll();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    m_focused = true;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace platform
