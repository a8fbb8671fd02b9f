#pragma once
// RunPause: holds a running stage still while a window sits on top of it. It stops game time
// (time scale 0: physics, animation, particles and timed waits stand still) and disables every
// enabled behaviour below the run's root, so no touch reaches the run; tweens and waits on
// unscaled time, and everything outside the root (the windows, the UI), keep running. Resume()
// gives back exactly what Pause() took. Main thread only.

#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Behaviour;
class GameObject;
}  // namespace engine

namespace Game {

class RunPause {
public:
    RunPause() = default;
    RunPause(const RunPause&) = delete;
    RunPause& operator=(const RunPause&) = delete;
    // A pause that is still on when its owner goes is undone.
    ~RunPause() { Resume(); }

    // Nothing when already paused.
    void Pause(engine::GameObject* runRoot);
    void Resume();
    bool IsPaused() const { return m_paused; }

private:
    bool m_paused = false;
    float m_timeScale = 1.0f;
    std::vector<engine::Ref<engine::Behaviour>> m_disabled;
};

}  // namespace Game
