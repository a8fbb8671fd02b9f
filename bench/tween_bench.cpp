// Tween stepping: the cost of one frame with N running tweens, and the allocations made per
// frame once they run (expected: none).

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/AllocationCounter.h"

namespace {

using namespace engine;

// Half the tweens move a transform and half drive a plain float through a getter and a setter, so
// both paths share the measured frame. Each lasts 1.0e6 s, or 60 million frames at 1/60 s, so that
// none should end while being timed.
void BM_TweenFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int n = int(state.range(0));
    World world;
    std::vector<Tween> tweens;
    // Sized once up front: the lambdas below keep pointers into it, which a reallocation would
    // leave dangling.
    std::vector<float> values(size_t(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        if (i % 2 == 0) {
            GameObject* go = GameObject::Create("t");
            tweens.push_back(Tweens::LocalMoveY(go->transform(), 10.0f, 1.0e6f).SetEase(Ease::InOutCubic));
        } else {
            float* v = &values[size_t(i)];
            tweens.push_back(Tweens::To<float>(
                nullptr, [v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 1.0e6f));
        }
    }
    world.Tick(1.0 / 60.0);  // the tweens start
    // Read after the first frame, so what creating and starting the tweens allocates is not
    // counted.
    const uint64_t before = g_allocations.load();
    for (auto _ : state) world.Tick(1.0 / 60.0);
    const uint64_t allocations = g_allocations.load() - before;
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    // The counter holds seconds per tween: 1,000 tweens in a 50 µs frame give 5e-8, or 50 ns.
    state.counters["ns/tween"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
