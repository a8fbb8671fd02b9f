#pragma once
// SdlVibrator: the desktop's vibrator: it rumbles the first connected game controller that can
// rumble, and does nothing when there is none. It opens SDL's game controller subsystem itself,
// on Start (a few milliseconds of device scanning kept off the way to the first frame); until
// then it does nothing.

#include "engine/ports/Vibrator.h"

typedef struct _SDL_GameController SDL_GameController;

namespace platform {

class SdlVibrator final : public engine::Vibrator {
public:
    SdlVibrator() = default;
    ~SdlVibrator() override;
    SdlVibrator(const SdlVibrator&) = delete;
    SdlVibrator& operator=(const SdlVibrator&) = delete;

    // Opens the game controller subsystem (once).
    void Start();
    void Vibrate(int64_t milliseconds) override;

private:
    // The open controller, opened on demand; null when none is connected.
    SDL_GameController* Controller();

    bool m_started = false;
    bool m_ready = false;
    SDL_GameController* m_controller = nullptr;
};

}  // namespace platform
