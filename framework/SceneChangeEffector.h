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
    void Initialize(engine::Routine func);
    // Refused with a warning while Doing; otherwise starts the effect.
    void Begin();

    bool IsDoing() const { return *state == State::Doing; }
    bool IsComplate() const { return *state == State::Complete; }
    State GetState() const { return *state; }

private:
    engine::Routine effectFunc;
    // Shared with the completion of a running effect, which may outlive this effector.
    std::shared_ptr<State> state;
};

}  // namespace TavikLib
