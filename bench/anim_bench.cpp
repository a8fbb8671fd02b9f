// Animators, dolly carts and the camera brain per frame. Each animator plays a looping 1 s
// clip with three curves (own position, a child's rotation, a grandchild's scale by path) and
// one event taken by a behaviour. Counters: time per animator (or cart) per frame, and heap
// allocations per frame after a second of warm-up (operator new is counted in this executable).

#include "engine/anim/Animator.h"
#include "engine/anim/DollyCart.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Methods.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/AllocationCounter.h"

using namespace engine;

namespace {

constexpr int kCount = 100;
constexpr double kFrame = 1.0 / 60.0;

class Footstep : public Behaviour {
public:
    Footstep() : Behaviour(FrameHooks::None) {}
    void Step(int n) { steps += n; }
    int steps = 0;
};

std::shared_ptr<AnimatorController> MakeController() {
    auto clip = std::make_shared<AnimationClip>("Walk", 1.0f);
    clip->AddCurve({.path = "",
                    .property = CurveProperty::Position,
                    .keys = {{0.0f, {0, 0, 0}}, {0.5f, {0, 0.2f, 0}}, {1.0f, {0, 0, 0}}}});
    clip->AddCurve({.path = "Body",
                    .property = CurveProperty::Rotation,
                    .interpolation = Interpolation::Smooth,
                    .keys = {{0.0f, {0, -10, 0}}, {0.5f, {0, 10, 0}}, {1.0f, {0, -10, 0}}}});
    clip->AddCurve({.path = "Body/Head",
                    .property = CurveProperty::Scale,
                    .keys = {{0.0f, {1, 1, 1}}, {0.25f, {1.1f, 0.9f, 1}}, {1.0f, {1, 1, 1}}}});
    clip->AddEvent({.time = 0.5f, .functionName = "Step", .parameter = 1});
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("isEating", ParameterType::Bool);
    c->AddClip(clip);
    c->AddClip(std::make_shared<AnimationClip>("Eat", 1.0f));
    c->AddState({.name = "Walk", .clip = 0});
    c->AddState({.name = "Eat", .clip = 1});
    c->AddTransition({.from = 0, .to = 1, .conditions = {{.parameter = 0, .mode = ConditionMode::True}}});
    return c;
}

struct AnimScene {
    AnimScene() {
        Log::SetConsoleEnabled(false);
        static bool registered = false;
        if (!registered) {
            registered = true;
            Methods::Register<Footstep>("Step", &Footstep::Step);
        }
        auto controller = MakeController();
        for (int i = 0; i < kCount; ++i) {
            GameObject* go = GameObject::Create("Walker");
            go->CreateChild("Body")->CreateChild("Head");
            go->AddComponent<Footstep>();
            go->AddComponent<Animator>()->SetController(controller);
            // Spread the phases so events fall on different frames.
            for (int k = 0; k < i % 60; ++k) go->GetComponent<Animator>()->Advance(kFrame);
        }
        // A second of frames first: the reused event buffers reach their size, and the last
        // tick sets the frame time the system steps with.
        for (int f = 0; f < 60; ++f) world.Tick(kFrame);
    }
    World world;
};

void SetPerItem(benchmark::State& state, int64_t perIteration, uint64_t allocations) {
    state.SetItemsProcessed(state.iterations() * perIteration);
    // Seconds per animator (or cart) per frame.
    state.counters["per_item"] = benchmark::Counter(double(state.iterations() * perIteration),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}

// The animator system alone, one frame per iteration.
void BM_Animators100(benchmark::State& state) {
    AnimScene scene;
    auto& system = scene.world.GetSystem<AnimatorSystem>();
    const uint64_t before = g_allocations.load();
    for (auto _ : state) system.Step(scene.world);
    SetPerItem(state, kCount, g_allocations.load() - before);
}
BENCHMARK(BM_Animators100);

// Baseline: the same three curves evaluated and written by hand to cached transforms, with no
// state machine, events or bindings.
void BM_BareCurveLoop100(benchmark::State& state) {
    AnimScene scene;
    const auto controller = MakeController();
    const AnimationClip& clip = *controller->clips()[0];
    struct Target {
        Transform* self;
        Transform* body;
        Transform* head;
        float time;
    };
    std::vector<Target> targets;
    for (GameObject* go : scene.world.ActiveScene().RootObjects())
        targets.push_back({&go->transform(), go->transform().Find("Body"), go->transform().Find("Body/Head"), 0.0f});
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        for (Target& t : targets) {
            t.time += float(kFrame);
            if (t.time >= 1.0f) t.time -= 1.0f;
            t.self->SetLocalPosition(clip.curves()[0].Evaluate(t.time));
            t.body->SetLocalEulerAngles(clip.curves()[1].Evaluate(t.time));
            t.head->SetLocalScale(clip.curves()[2].Evaluate(t.time));
        }
        benchmark::ClobberMemory();
    }
    SetPerItem(state, kCount, g_allocations.load() - before);
}
BENCHMARK(BM_BareCurveLoop100);

// A whole world frame with the 100 animators (input, update lists, systems, destruction).
void BM_WorldTickWith100Animators(benchmark::State& state) {
    AnimScene scene;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) scene.world.Tick(kFrame);
    SetPerItem(state, kCount, g_allocations.load() - before);
}
BENCHMARK(BM_WorldTickWith100Animators);

// 100 dolly carts on one 20-waypoint path, and a camera brain following a virtual camera on
// the first of them.
void BM_DollyCarts100(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World world;
    auto* path = GameObject::Create("Track")->AddComponent<SmoothPath>();
    std::vector<glm::vec3> points;
    for (int i = 0; i < 20; ++i) points.push_back({float(i % 3), 0.0f, float(i) * 10.0f});
    path->SetWaypoints(points);
    for (int i = 0; i < kCount; ++i) {
        GameObject* go = GameObject::Create("Cart");
        auto* cart = go->AddComponent<DollyCart>();
        cart->path = path;
        cart->speed = 8.0f;
        cart->position = float(i);
        if (i == 0) go->CreateChild("Cam")->AddComponent<VirtualCamera>();
    }
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->AddComponent<CameraBrain>();
    for (int f = 0; f < 60; ++f) world.Tick(kFrame);
    auto& carts = world.GetSystem<DollyCartSystem>();
    const uint64_t before = g_allocations.load();
    for (auto _ : state) carts.Step(world);
    SetPerItem(state, kCount, g_allocations.load() - before);
}
BENCHMARK(BM_DollyCarts100);

}  // namespace

BENCHMARK_MAIN();
