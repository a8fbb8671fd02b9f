#include "framework/SceneChangeEffector.h"

#include "engine/core/Log.h"

namespace TavikLib {

SceneChangeEffector::SceneChangeEffector() : m_state(std::make_shared<State>(State::None)) {}

void SceneChangeEffector::Initialize(engine::Routine effectFunc) {
    m_effectFunc = std::move(effectFunc);
    // A new cell: a completion still pending from an earlier effect no longer applies.
    m_state = std::make_shared<State>(State::None);
}

void SceneChangeEffector::Begin() {
    if (*m_state == State::Doing) {
        engine::Log::Warn("[SceneChangeEffector] 既にエフェクトが実行中です");
        return;
    }
    *m_state = State::Doing;
    if (!m_effectFunc.IsValid()) {
        *m_state = State::Complete;
        return;
    }
    std::weak_ptr<State> cell = m_state;
    engine::Routines::Run(m_effectFunc, [cell] {
        if (auto state = cell.lock()) *state = State::Complete;
    });
}

}  // namespace TavikLib
