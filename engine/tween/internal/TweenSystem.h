#pragma once
// TweenSystem: advances the world's tweens in step 8 of the frame (SystemPhase::Animate).
// Tweens made while it steps wait for the next frame. No allocation per tween per frame.

#include "engine/core/WorldSystem.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace engine {

class TweenSystem final : public WorldSystem {
public:
    ~TweenSystem() override;

    SystemSlot Slot() const override { return SystemSlot::Tweens; }
    void Step(World& world) override;

    void Add(std::shared_ptr<TweenCore> tween);
    int KillTarget(const Object* target, bool complete);
    size_t ActiveCount() const;

    // Advances one tween by `ticks`; runs its completion when it ends.
    static void Advance(TweenCore& tween, int64_t ticks);
    // Ends a tween at its target value and runs its completion.
    static void Finish(TweenCore& tween);

private:
    std::vector<std::shared_ptr<TweenCore>> m_tweens;
};

}  // namespace engine
