#pragma once
// SdlVibrator: the desktop's vibrator: it rumbles the first connected game controller that can
// rumble, and does nothing when there is none. It opens SDL's game controller subsystem itself.

#include "engine/core/Vibrator.h"

typedef struct _SDL_GameController SDL_GameController;

namespace platform {

class SdlVibrator final : public engine::Vibrator {
public:
    SdlVibrator();
    ~SdlVibrator() override;
    SdlVibrator(const SdlVibrator&) = delete;
    SdlVibrator& operator=(const SdlVibrator&) = delete;

    void Vibrate(int64_t milliseconds) override;

private:
    // The open controller, opened on demand; null when none is connected.
    SDL_GameController* Controller();

    bool m_ready = false;
    SDL_GameController* m_controller = nullptr;
};

}  // namespace platform
