#pragma once
// SceneChangeEffector: plays one scene-change effect (a routine) and reports when it is over.
// Begin() runs the routine as a free routine (it belongs to no scene object); the state goes
// None -> Doing -> Complete. Without a routine, Begin() completes at once. A routine object
// runs only once: a later Begin() restarts the finished routine, which completes at once.

#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>

namespace TavikLib {

class SceneChangeEffector {
public:
    enum class State : int32_t { None = 0, Doing = 1, Complete = 2 };

    SceneChangeEffector();
    SceneChangeEffector(const SceneChangeEffector&) = delete;
    SceneChangeEffector& operator=(const SceneChangeEffector&) = delete;

    // Stores the routine (an empty Routine for none) and sets the state to None.
    void Initialize(engine::Routine effectFunc);
    // Refused with a warning while Doing; otherwise starts the effect.
    void Begin();

    bool IsDoing() const { return *m_state == State::Doing; }
    bool IsComplate() const { return *m_state == State::Complete; }
    State GetState() const { return *m_state; }

private:
    engine::Routine m_effectFunc;
    // Shared with the completion of a running effect, which may outlive this effector.
    std::shared_ptr<State> m_state;
};

}  // namespace TavikLib
