#include "framework/SceneChangeEffector.h"

#include "engine/core/Log.h"

namespace TavikLib {

SceneChangeEffector::SceneChangeEffector() : state(std::make_shared<State>(State::None)) {}

void SceneChangeEffector::Initialize(engine::Routine func) {
    effectFunc = std::move(func);
    // A new cell: a completion still pending from an earlier effect no longer applies.
    state = std::make_shared<State>(State::None);
}

void SceneChangeEffector::Begin() {
    if (*state == State::Doing) {
        engine::Log::Warn("[SceneChangeEffector] 既にエフェクトが実行中です");
        return;
    }
    *state = State::Doing;
    if (!effectFunc.IsValid()) {
        *state = State::Complete;
        return;
    }
    std::weak_ptr<State> cell = state;
    engine::Routines::Run(effectFunc, [cell] {
        if (auto shared = cell.lock()) *shared = State::Complete;
    });
}

}  // namespace TavikLib
