// Engine core benchmarks. Each runs the engine and a bare baseline side by side in the same
// iterations and reports both per-item times and their ratio, since absolute times drift.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <coroutine>
#include <memory>
#include <vector>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// The simulated step handed to each World::Tick. It is independent of the wall time that the
// steady clock measures around the tick.
constexpr double kFrame = 1.0 / 60.0;

// Update is a single float addition, so the measured time is mostly the cost of reaching it. The
// stored angle leaves a result that can be observed after the loop.
class Spinner : public Behaviour {
public:
    void Update() override { angle += 0.5f; }
    float angle = 0.0f;
};

// The bare baseline: the same objects' Update through a plain loop of virtual calls.
void BareUpdate(const std::vector<Spinner*>& objects) {
    // The call goes through the base type, as in a loop that knows only Behaviour, so the baseline
    // pays for the same virtual interface.
    for (Spinner* s : objects) static_cast<Behaviour*>(s)->Update();
}

// engineNs and bareNs are sums over the whole run, so they are divided by iterations and then by
// items: 2,000,000 ns over 10 iterations of 1,000 items is 200 ns per item. The ratio can use the
// raw sums because both share those divisors. It is 0 when no baseline time was recorded.
void Report(benchmark::State& state, double engineNs, double bareNs, double items, const char* unit) {
    const double runs = double(state.iterations());
    state.counters[std::string("engine_ns_per_") + unit] = engineNs / runs / items;
    state.counters[std::string("bare_ns_per_") + unit] = bareNs / runs / items;
    state.counters["ratio"] = bareNs > 0 ? engineNs / bareNs : 0.0;
}

void BM_WorldTickBehaviours(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int count = int(state.range(0));
    World world;
    std::vector<Spinner*> spinners;
    for (int i = 0; i < count; ++i) spinners.push_back(GameObject::Create("s")->AddComponent<Spinner>());
    world.Tick(kFrame);  // Start runs once
    double engineNs = 0, bareNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        world.Tick(kFrame);
        // One timestamp ends the engine's span and starts the baseline's, so both run back to back
        // under the same machine load.
        auto t1 = Clock::now();
        BareUpdate(spinners);
        auto t2 = Clock::now();
        engineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        // With UseManualTime the library's own time column and its choice of iteration count
        // follow this value, so the baseline's share must stay out of it.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    benchmark::DoNotOptimize(spinners.front()->angle);
    Report(state, engineNs, bareNs, count, "behaviour");
}
BENCHMARK(BM_WorldTickBehaviours)->Arg(1000)->Arg(10000)->UseManualTime();

// The loop never ends, so no routine finishes during the run and the count being divided by stays
// true.
Routine WaitForever() {
    for (;;) co_await NextFrame();
}

// The bare baseline for routines: a minimal coroutine resumed in a plain loop.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() { return BareTask{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // The body does not start on creation; the first resume runs it up to its first co_await.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    // A plain handle with no destructor behind it: copies of a BareTask share one coroutine frame,
    // and whoever holds them must call destroy exactly once.
    std::coroutine_handle<promise_type> handle;
};

BareTask BareForever() {
    for (;;) co_await std::suspend_always{};
}

void BM_RoutinesWaitingOneFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int count = int(state.range(0));
    World world;
    for (int i = 0; i < count; ++i) Routines::Run(WaitForever());
    std::vector<BareTask> bare;
    for (int i = 0; i < count; ++i) bare.push_back(BareForever());
    // One frame runs untimed, so that work done only on the first tick after starting the routines
    // is not measured.
    world.Tick(kFrame);
    double engineNs = 0, bareNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        world.Tick(kFrame);
        auto t1 = Clock::now();
        for (auto& t : bare) t.handle.resume();
        auto t2 = Clock::now();
        engineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    // These coroutines never complete, so their frames are freed only here. Destroying them is
    // valid because each is suspended at its co_await.
    for (auto& t : bare) t.handle.destroy();
    Report(state, engineNs, bareNs, count, "resume");
}
BENCHMARK(BM_RoutinesWaitingOneFrame)->Arg(10000)->UseManualTime();

// Clones itself with CloneAs, since no component descriptions are registered here. The baseline
// allocates this same type, so both sides create equally large components.
class Payload : public Behaviour {
public:
    std::unique_ptr<Component> Clone() const override { return CloneAs<Payload>(); }
    void Update() override { value += 1; }
    int value = 0;
};

class Tag : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return CloneAs<Tag>(); }
    int id = 7;
};

struct BareNode {
    // Children are owned by their parent, so resetting the root frees the whole tree.
    std::vector<std::unique_ptr<BareNode>> children;
    std::unique_ptr<Payload> a;
    std::unique_ptr<Tag> b;
};

void BM_InstantiateDestroy(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World world;
    auto templ = GameObject::CreateDetached("Cup");
    templ->AddComponent<Payload>();
    templ->AddComponent<Tag>();
    // With the root this makes three objects and six components, the shape the baseline has to
    // match.
    for (const char* name : {"Corn", "Lid"}) {
        GameObject* c = templ->CreateChild(name);
        c->AddComponent<Payload>();
        c->AddComponent<Tag>();
    }
    world.Tick(kFrame);
    // Taken after the template is built and ticked, so that its own objects do not count as left
    // behind.
    const size_t liveBefore = world.LiveObjectCount();
    double engineNs = 0, bareNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // The tick belongs to the timed pair because a world frame includes the destruction step.
        // The pair therefore also carries the cost of one whole frame.
        Object::Destroy(GameObject::Instantiate(*templ));
        world.Tick(kFrame);
        auto t1 = Clock::now();
        // Baseline: allocate and free the same shape of plain objects.
        auto root = std::make_unique<BareNode>();
        root->a = std::make_unique<Payload>();
        root->b = std::make_unique<Tag>();
        for (int i = 0; i < 2; ++i) {
            auto child = std::make_unique<BareNode>();
            child->a = std::make_unique<Payload>();
            child->b = std::make_unique<Tag>();
            root->children.push_back(std::move(child));
        }
        // Lets the root pointer escape, so the compiler cannot drop allocations that nothing else
        // reads.
        benchmark::DoNotOptimize(root.get());
        root.reset();
        auto t2 = Clock::now();
        engineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    if (world.LiveObjectCount() != liveBefore) state.SkipWithError("live objects left behind");
    // Both counts become double before the subtraction, so a drop shows as a negative number
    // instead of wrapping around.
    state.counters["live_objects_left"] = double(world.LiveObjectCount()) - double(liveBefore);
    Report(state, engineNs, bareNs, 1, "pair");
    // An empty frame costs something too; measure it so the pair cost can be read net of it.
    auto t0 = Clock::now();
    for (int i = 0; i < 1000; ++i) world.Tick(kFrame);
    state.counters["empty_tick_ns"] = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / 1000;
}
BENCHMARK(BM_InstantiateDestroy)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
