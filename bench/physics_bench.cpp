// Trigger broad phase: our physics step beside Bullet's sweep-and-prune (btAxisSweep3 with its
// pair cache) on the same scenes, moved the same way. Ours is a full step: poses refreshed,
// pairs found and tested, enter / stay / exit kept and delivered (the movers carry a
// behaviour that counts its calls). Bullet's is setAabb for every mover plus
// calculateOverlappingPairs. Both include moving the objects. A table of ours / Bullet's
// follows the usual output.
//
// The pile scenes (a heap of corn bits in one place) put every box over every other one and
// time the first step, where every pair is new: ours builds the colliders and steps once
// (every pair found, tested, entered and delivered); Bullet's creates the proxies (its sweep
// adds pairs as they go in) and calculates the overlapping pairs once. Both per pair found.
// The body piles do the same with solid boxes on dynamic bodies: ours finds, resolves and
// delivers every contact; Bullet's dynamics world adds the bodies and steps once (contact
// manifolds, one solver iteration to match our single pass, integration). Our pile rows also
// give the heap bytes per pair: the most live during the step (peak_B_per_pair) and what the
// step leaves held (held_B_per_pair), above what was live before it.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include "bench/AllocationCounter.h"
#include "bench/ConsoleOptions.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// One box of a scene: where it is at a given step.
struct Box {
    glm::vec3 pos;
    glm::vec3 size;
    bool moves;
};

struct BenchScene {
    std::vector<Box> boxes;
    float length = 0.0f;  // movers wrap around along z
    bool allMove = false;
    size_t moverCount = 0;
    glm::vec3 worldMin, worldMax;
    std::vector<size_t> order;  // creation order, shuffled: neither side gets sorted input

    void Shuffle() {
        order.resize(boxes.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::mt19937 rng(11);
        std::shuffle(order.begin(), order.end(), rng);
    }

    // Position of box i at `step` (movers only).
    glm::vec3 At(size_t i, int step) const {
        const Box& b = boxes[i];
        if (allMove) {
            // The whole lane drifts forward, each box wobbling sideways.
            float z = b.pos.z + 0.1f * float(step);
            z = std::fmod(z, length);
            return {0.2f * std::sin(0.05f * float(step) + float(i)), b.pos.y, z};
        }
        // Forward at the runner's speed, steering from side to side within the lane.
        float z = std::fmod(b.pos.z + 8.0f * kDt * float(step), length);
        return {b.pos.x + 1.2f * std::sin(0.04f * float(step) + float(i)), b.pos.y, z};
    }
};

// Still trigger zones along a track, in three columns of varied sizes that do not touch each other,
// with movers of a cup's size
// among them.
BenchScene RunnerScene(size_t still, size_t movers) {
    BenchScene s;
    const size_t rows = (still + 2) / 3;
    s.length = float(rows) * 3.0f;
    for (size_t i = 0; i < still; ++i) {
        const float w = 1.2f + 0.3f * float(i % 3), d = 1.0f + 0.25f * float(i % 7);  // never touching
        s.boxes.push_back({{float(i % 3) * 2.0f - 2.0f, 0, float(i / 3) * 3.0f}, {w, 1, d}, false});
    }
    for (size_t i = 0; i < movers; ++i)
        s.boxes.push_back({{float(i % 3) * 2.0f - 2.0f, 0, s.length * float(i) / float(movers)}, {1, 1, 1}, true});
    s.moverCount = movers;
    s.worldMin = {-10, -10, -10};
    s.worldMax = {10, 10, s.length + 10};
    s.Shuffle();
    return s;
}

// Every box moving, in overlapping couples along one lane: about one overlap each.
BenchScene LaneScene(size_t count) {
    BenchScene s;
    s.allMove = true;
    s.length = float(count / 2) * 3.0f;
    for (size_t i = 0; i < count; ++i)
        s.boxes.push_back({{0, 0, float(i / 2) * 3.0f + float(i % 2) * 0.8f}, {1, 1, 1}, true});
    s.moverCount = count;
    s.worldMin = {-10, -10, -10};
    s.worldMax = {10, 10, s.length + 10};
    s.Shuffle();
    return s;
}

class CallCounter : public Behaviour {
public:
    CallCounter() : Behaviour(FrameHooks::None) {}
    uint64_t* calls = nullptr;
    void OnTriggerEnter(Collider&) override { ++*calls; }
    void OnTriggerStay(Collider&) override { ++*calls; }
    void OnTriggerExit(Collider&) override { ++*calls; }
};

void RunOurs(benchmark::State& state, const BenchScene& scene) {
    Log::SetConsoleEnabled(false);
    auto world = std::make_unique<World>();
    uint64_t calls = 0;
    std::vector<Transform*> movers;
    std::vector<size_t> moverIndex;
    for (size_t i : scene.order) {
        const Box& b = scene.boxes[i];
        GameObject* go = GameObject::Create(b.moves ? "Mover" : "Zone");
        go->transform().SetPosition(b.pos);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(b.size);
        box->SetTrigger(!b.moves || scene.allMove);
        if (b.moves) {
            go->AddComponent<CallCounter>()->calls = &calls;
            movers.push_back(&go->transform());
            moverIndex.push_back(i);
        }
    }
    PhysicsWorld& physics = world->GetSystem<PhysicsWorld>();
    int step = 0;
    auto advance = [&] {
        ++step;
        for (size_t k = 0; k < movers.size(); ++k) movers[k]->SetPosition(scene.At(moverIndex[k], step));
        physics.Simulate(kDt);
    };
    for (int i = 0; i < 20; ++i) advance();  // the zones settle in the still tree
    for (auto _ : state) advance();
    state.counters["pairs"] = double(physics.PairCount());
    state.counters["still"] = double(physics.StillCount());
    benchmark::DoNotOptimize(calls);
    world.reset();
    Log::SetConsoleEnabled(true);
}

// rayAccelerator: btAxisSweep3 as constructed by default keeps a second tree (a btDbvtBroadphase)
// for ray tests and updates it on every move; without it the sweep only finds pairs.
void RunBullet(benchmark::State& state, const BenchScene& scene, bool rayAccelerator) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    const auto v = [](glm::vec3 p) { return btVector3(p.x, p.y, p.z); };
    btAxisSweep3 broadphase(v(scene.worldMin), v(scene.worldMax), static_cast<unsigned short>(16384), nullptr,
                            !rayAccelerator);
    std::vector<btBroadphaseProxy*> movers;
    std::vector<size_t> moverIndex;
    for (size_t i : scene.order) {
        const Box& b = scene.boxes[i];
        const glm::vec3 h = b.size * 0.5f;
        // Still zones as static proxies that do not test each other, as a Bullet world would.
        const int group = b.moves ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
        const int mask =
            b.moves ? btBroadphaseProxy::AllFilter : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
        btBroadphaseProxy* p = broadphase.createProxy(v(b.pos - h), v(b.pos + h), BOX_SHAPE_PROXYTYPE,
                                                      reinterpret_cast<void*>(i), group, mask, &dispatcher);
        if (b.moves) {
            movers.push_back(p);
            moverIndex.push_back(i);
        }
    }
    int step = 0;
    auto advance = [&] {
        ++step;
        for (size_t k = 0; k < movers.size(); ++k) {
            const size_t i = moverIndex[k];
            const glm::vec3 p = scene.At(i, step), h = scene.boxes[i].size * 0.5f;
            broadphase.setAabb(movers[k], v(p - h), v(p + h), &dispatcher);
        }
        broadphase.calculateOverlappingPairs(&dispatcher);
    };
    for (int i = 0; i < 20; ++i) advance();
    for (auto _ : state) advance();
    state.counters["pairs"] = double(broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}

// `count` trigger boxes of edge 2 within a cube of edge 0.5: every one overlaps every other.
std::vector<glm::vec3> PilePositions(size_t count) {
    std::vector<glm::vec3> out;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> d(-0.25f, 0.25f);
    for (size_t i = 0; i < count; ++i) out.push_back({d(rng), d(rng), d(rng)});
    return out;
}

// The pairs of a pile and the time per pair.
void SetPairCounters(benchmark::State& state, size_t pairs) {
    state.counters["pairs"] = double(pairs);
    state.counters["per_pair"] = benchmark::Counter(double(pairs) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Times the first step of a pile whose objects `make(object, calls)` fits out; the world's
// teardown is not timed. Notes the heap the step takes per pair.
template <class Make>
void RunOursPileOf(benchmark::State& state, size_t count, Make make) {
    Log::SetConsoleEnabled(false);
    const std::vector<glm::vec3> positions = PilePositions(count);
    uint64_t calls = 0;
    size_t pairs = 0;
    int64_t peak = 0, held = 0;
    for (auto _ : state) {
        auto world = std::make_unique<World>();
        for (const glm::vec3& p : positions) {
            GameObject* go = GameObject::Create("Bit");
            go->transform().SetPosition(p);
            make(*go, &calls);
        }
        PhysicsWorld& physics = world->GetSystem<PhysicsWorld>();
        const int64_t before = LiveBytes();
        ResetPeakBytes();
        physics.Simulate(kDt);
        peak = PeakBytes() - before;
        held = LiveBytes() - before;
        pairs = physics.PairCount();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    SetPairCounters(state, pairs);
    state.counters["peak_B_per_pair"] = pairs ? double(peak) / double(pairs) : 0.0;
    state.counters["held_B_per_pair"] = pairs ? double(held) / double(pairs) : 0.0;
    benchmark::DoNotOptimize(calls);
    Log::SetConsoleEnabled(true);
}

void RunOursPile(benchmark::State& state, size_t count) {
    RunOursPileOf(state, count, [](GameObject& go, uint64_t* calls) {
        auto* box = go.AddComponent<BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetTrigger(true);
        go.AddComponent<CallCounter>()->calls = calls;
    });
}

struct BulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btAxisSweep3 broadphase{btVector3(-10, -10, -10), btVector3(10, 10, 10), static_cast<unsigned short>(16384),
                            nullptr, true};
};

void RunBulletPile(benchmark::State& state, size_t count) {
    const std::vector<glm::vec3> positions = PilePositions(count);
    size_t pairs = 0;
    for (auto _ : state) {
        auto bullet = std::make_unique<BulletWorld>();
        for (size_t i = 0; i < positions.size(); ++i) {
            const glm::vec3 p = positions[i];
            bullet->broadphase.createProxy(btVector3(p.x - 1, p.y - 1, p.z - 1), btVector3(p.x + 1, p.y + 1, p.z + 1),
                                           BOX_SHAPE_PROXYTYPE, reinterpret_cast<void*>(i),
                                           btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                           &bullet->dispatcher);
        }
        bullet->broadphase.calculateOverlappingPairs(&bullet->dispatcher);
        pairs = size_t(bullet->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
        state.PauseTiming();  // the teardown is not timed
        bullet.reset();
        state.ResumeTiming();
    }
    SetPairCounters(state, pairs);
}

class ContactCounter : public Behaviour {
public:
    ContactCounter() : Behaviour(FrameHooks::None) {}
    uint64_t* calls = nullptr;
    void OnCollisionEnter(const Collision&) override { ++*calls; }
};

void RunOursBodyPile(benchmark::State& state, size_t count) {
    RunOursPileOf(state, count, [](GameObject& go, uint64_t* calls) {
        go.AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        go.AddComponent<Rigidbody>();
        go.AddComponent<ContactCounter>()->calls = calls;
    });
}

struct BulletDynamics {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btAxisSweep3 broadphase{btVector3(-10, -10, -10), btVector3(10, 10, 10), static_cast<unsigned short>(16384),
                            nullptr, true};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape box{btVector3(1, 1, 1)};
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    ~BulletDynamics() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

void RunBulletBodyPile(benchmark::State& state, size_t count) {
    const std::vector<glm::vec3> positions = PilePositions(count);
    size_t pairs = 0;
    for (auto _ : state) {
        auto bullet = std::make_unique<BulletDynamics>();
        bullet->world.getSolverInfo().m_numIterations = 1;
        btVector3 inertia(0, 0, 0);
        bullet->box.calculateLocalInertia(1.0f, inertia);
        for (const glm::vec3& p : positions) {
            btTransform start;
            start.setIdentity();
            start.setOrigin(btVector3(p.x, p.y, p.z));
            bullet->motions.push_back(std::make_unique<btDefaultMotionState>(start));
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, bullet->motions.back().get(), &bullet->box, inertia);
            bullet->bodies.push_back(std::make_unique<btRigidBody>(info));
            bullet->world.addRigidBody(bullet->bodies.back().get());
        }
        bullet->world.stepSimulation(kDt, 0);
        pairs = size_t(bullet->dispatcher.getNumManifolds());
        state.PauseTiming();  // the teardown is not timed
        bullet.reset();
        state.ResumeTiming();
    }
    SetPairCounters(state, pairs);
}

// Besides round sizes, one whose lists and tables have just grown past a step of their size.
constexpr size_t kPileSizes[] = {500, 1000, 1500, 2000};
constexpr size_t kBodyPileSizes[] = {250, 500, 750, 1000};

// The fastest of the repetitions, beside their median.
double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

struct Case {
    std::string name;
    BenchScene scene;
};

std::vector<Case>& Cases() {
    static std::vector<Case> cases = {
        {"runner_10000_still_100_movers", RunnerScene(10000, 100)},
        {"runner_1000_still_100_movers", RunnerScene(1000, 100)},
        {"lane_1000_moving", LaneScene(1000)},
        {"lane_10000_moving", LaneScene(10000)},
    };
    return cases;
}

// Console output as usual, and a note of each benchmark's time for the table: the median when
// repeated (--benchmark_repetitions=5 for figures: the machine is shared, the median of a few
// repetitions is steadier than one run), else the one run.
class TableReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    std::map<std::string, double> times;  // name -> microseconds per step
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Iteration && !times.count(name)) times[name] = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") times[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const char* kDefault = "/bullet_axis_sweep";
    const char* kPairsOnly = "/bullet_axis_sweep_pairs_only";
    for (const Case& c : Cases()) {
        const BenchScene* s = &c.scene;
        benchmark::RegisterBenchmark((c.name + "/ours").c_str(), [s](benchmark::State& st) { RunOurs(st, *s); })
            ->Unit(benchmark::kMicrosecond)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((c.name + kDefault).c_str(),
                                     [s](benchmark::State& st) { RunBullet(st, *s, true); })
            ->Unit(benchmark::kMicrosecond)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((c.name + kPairsOnly).c_str(),
                                     [s](benchmark::State& st) { RunBullet(st, *s, false); })
            ->Unit(benchmark::kMicrosecond)
            ->ReportAggregatesOnly(true);
    }
    for (size_t count : kPileSizes) {
        const std::string name = "pile_" + std::to_string(count) + "_all_overlapping";
        benchmark::RegisterBenchmark((name + "/ours").c_str(),
                                     [count](benchmark::State& st) { RunOursPile(st, count); })
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("min", Min)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((name + kDefault).c_str(),
                                     [count](benchmark::State& st) { RunBulletPile(st, count); })
            ->Unit(benchmark::kMillisecond)
            ->ReportAggregatesOnly(true);
    }
    const char* kDynamics = "/bullet_dynamics_world";
    for (size_t count : kBodyPileSizes) {
        const std::string name = "body_pile_" + std::to_string(count) + "_all_overlapping";
        benchmark::RegisterBenchmark((name + "/ours").c_str(),
                                     [count](benchmark::State& st) { RunOursBodyPile(st, count); })
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("min", Min)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((name + kDynamics).c_str(),
                                     [count](benchmark::State& st) { RunBulletBodyPile(st, count); })
            ->Unit(benchmark::kMillisecond)
            ->ReportAggregatesOnly(true);
    }
    TableReporter reporter(ConsoleOptions(argc, argv));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf(
        "\nMicroseconds per step (the median when repeated); ratio = ours / Bullet's btAxisSweep3, as constructed by\n"
        "default and without its ray-test tree (pairs only)\n");
    std::printf("%-32s %10s %12s %8s %12s %8s\n", "scene", "ours", "bullet", "ratio", "pairs only", "ratio");
    for (const Case& c : Cases()) {
        auto get = [&](const std::string& suffix) {
            auto it = reporter.times.find(c.name + suffix);
            return it == reporter.times.end() ? -1.0 : it->second;
        };
        const double ours = get("/ours"), full = get(kDefault), pairs = get(kPairsOnly);
        if (ours < 0 || full < 0 || pairs < 0) continue;
        std::printf("%-32s %10.2f %12.2f %8.3f %12.2f %8.3f\n", c.name.c_str(), ours, full, ours / full, pairs,
                    ours / pairs);
    }
    std::printf(
        "\nFirst step of a pile, every pair new: milliseconds (the median when repeated); ratio = ours / Bullet's\n");
    std::printf("%-32s %10s %12s %8s\n", "scene", "ours", "bullet", "ratio");
    for (size_t count : kPileSizes) {
        const std::string name = "pile_" + std::to_string(count) + "_all_overlapping";
        auto it = reporter.times.find(name + "/ours");
        auto jt = reporter.times.find(name + kDefault);
        if (it == reporter.times.end() || jt == reporter.times.end()) continue;
        std::printf("%-32s %10.0f %12.0f %8.3f\n", name.c_str(), it->second, jt->second, it->second / jt->second);
    }
    for (size_t count : kBodyPileSizes) {
        const std::string name = "body_pile_" + std::to_string(count) + "_all_overlapping";
        auto it = reporter.times.find(name + "/ours");
        auto jt = reporter.times.find(name + kDynamics);
        if (it == reporter.times.end() || jt == reporter.times.end()) continue;
        std::printf("%-32s %10.0f %12.0f %8.3f\n", name.c_str(), it->second, jt->second, it->second / jt->second);
    }
    benchmark::Shutdown();
    return 0;
}
