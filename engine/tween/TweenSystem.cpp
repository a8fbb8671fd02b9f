#include "engine/tween/internal/TweenSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>

namespace engine {

TweenSystem::~TweenSystem() {
    // Handles may outlive the world: what never ended reads as killed.
    for (auto& t : m_tweens) t->Stop();
}

void TweenSystem::Add(std::shared_ptr<TweenCore> tween) {
    m_tweens.push_back(std::move(tween));
}

void TweenSystem::Step(World&) {
    const int64_t scaled = Time::deltaTicks();
    const int64_t unscaled = Time::unscaledDeltaTicks();
    // Index loop over the tweens that existed when the step began: completions may add more.
    const size_t count = m_tweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore* t = m_tweens[i].get();
        if (!t->IsActive()) {
            // Ended, or its object is gone: then it stops without a word.
            t->Stop();
            continue;
        }
        Advance(*t, t->unscaled ? unscaled : scaled);
    }
    std::erase_if(m_tweens, [](const std::shared_ptr<TweenCore>& t) { return !t->IsActive(); });
}

void TweenSystem::Advance(TweenCore& t, int64_t ticks) {
    if (t.state == TweenState::Pending) {
        t.state = TweenState::Playing;
        t.Begin();
    }
    t.elapsedTicks += ticks;
    if (t.elapsedTicks >= t.durationTicks) {
        Finish(t);
        return;
    }
    const float progress = float(double(t.elapsedTicks) / double(t.durationTicks));
    t.Apply(EaseValue(t.ease, progress), false);
}

void TweenSystem::Finish(TweenCore& t) {
    t.elapsedTicks = t.durationTicks;
    t.Apply(1.0f, true);
    t.state = TweenState::Completed;
    if (!t.onComplete) return;
    auto fn = std::move(t.onComplete);
    t.onComplete = nullptr;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("[Tweens] A tween's completion failed: {0}", e.what());
    }
}

int TweenSystem::KillTarget(const Object* target, bool complete) {
    int n = 0;
    // Completions may add tweens: count first, touch only those.
    const size_t count = m_tweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore* t = m_tweens[i].get();
        if (!t->IsActive() || !t->hasTarget || t->target.Get() != target) continue;
        ++n;
        if (complete) {
            Finish(*t);
        } else {
            t->Stop();
        }
    }
    return n;
}

size_t TweenSystem::ActiveCount() const {
    return size_t(std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& t) { return t->IsActive(); }));
}

}  // namespace engine
