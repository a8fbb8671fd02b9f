/*
 * Finds a game controller on demand and sends it timed rumbles, doing nothing until Start has
 * opened SDL's controller subsystem.
 */
#include "platform/sdl/SdlVibrator.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

void SdlVibrator::Start() {
    if (m_started) return;
    m_started = true;
    m_ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlVibrator::~SdlVibrator() {
    if (m_controller) SDL_GameControllerClose(m_controller);
    if (m_ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SDL_GameController* SdlVibrator::Controller() {
    if (!m_ready) return nullptr;
    // Reused while attached. After an unplug it is closed, and the scan takes the first controller
    // that opens.
    if (m_controller && SDL_GameControllerGetAttached(m_controller)) return m_controller;
    if (m_controller) {
        SDL_GameControllerClose(m_controller);
        m_controller = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        m_controller = SDL_GameControllerOpen(i);
        if (m_controller) break;
    }
    return m_controller;
}

void SdlVibrator::Vibrate(int64_t milliseconds) {
    if (milliseconds <= 0) return;
    SDL_GameController* controller = Controller();
    if (!controller) return;
    // Capped at 10 seconds before the narrowing cast, so a huge value cannot wrap: 60000 becomes
    // 10000.
    const Uint32 ms = Uint32(std::min<int64_t>(milliseconds, 10000));
    SDL_GameControllerRumble(controller, 0xC000, 0xC000, ms);
}

}  // namespace platform
