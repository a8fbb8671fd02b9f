/*
 * Start launches one endless routine, which picks a target and a length, then waits for that tween
 * before choosing the next.
 */
#include "framework/AddFloating.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace TavikLib {

void AddFloating::Start() {
    StartRoutine(AnimationFlow());
}

engine::Routine AddFloating::AnimationFlow() {
    int leg = 0;
    while (true) {
        const float h = m_floatingHeight;
        const float cycle = m_floatingDuration;
        float target = h;
        float length = cycle * 0.5f;
        // With height 0.25 and duration 2, y goes to 0.125 in 0.5 s, then -0.25 and 0.25 in turn,
        // 1 s each.
        if (leg == 0) {
            target = h * 0.5f;
            length = cycle * 0.25f;
            leg = 1;
        } else if (leg == 1) {
            target = -h;
            leg = 2;
        } else {
            leg = 1;
        }
        engine::Tween tween = engine::Tweens::LocalMoveY(transform(), target, length);
        tween.SetEase(engine::Ease::InOutCubic);
        engine::Until done = tween.WaitForCompletion();
        co_await done;
    }
}

}  // namespace TavikLib
