// Particle stepping cost: 10,000 live particles advanced by one frame, through ParticleSystem
// and through a bare one-pass loop over plain arrays with the same maths (age, expiry test,
// gravity, position), in one run, with the ratio of the two printed at the end. The system
// ages and moves its particles in separate plain loops, which become vector code, and drops
// the expired after: below 1 means it beats the one-pass loop. Also a whole world
// frame with the same particles in one system and spread over 100 systems.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

#include "bench/ConsoleOptions.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kParticles = 10'000;
constexpr double kFrame = 1.0 / 60.0;

// Settings that keep every particle alive for the whole run: a cone burst under gravity.
ParticleSystem* AddBurstSystem(GameObject& go, int count) {
    return go.AddComponent<ParticleSystem>(
        ParticleSystem::MainModule{.startLifetime = 1.0e9f,
                                   .startSpeed = MinMaxFloat(1.0f, 5.0f),
                                   .startSize = MinMaxFloat(0.1f, 0.3f),
                                   .gravityModifier = 1.0f,
                                   .maxParticles = count},
        ParticleSystem::EmissionModule{.rateOverTime = 0.0f, .bursts = {{.time = 0.0f, .count = count}}},
        ParticleSystem::ShapeModule{.angle = 30.0f, .radius = 0.5f});
}

void SetPerParticle(benchmark::State& state, int particles) {
    state.SetItemsProcessed(int64_t(state.iterations()) * particles);
    // Seconds per particle, shown with an SI prefix ("2.3ns").
    state.counters["per_particle"] = benchmark::Counter(
        double(particles), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ParticleSystemAdvance(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World world;
    GameObject* go = GameObject::Create("emitter");
    ParticleSystem* ps = AddBurstSystem(*go, kParticles);
    world.Tick(kFrame);  // the burst
    if (ps->particleCount() != size_t(kParticles)) state.SkipWithError("burst did not fill the pool");
    const int64_t ticks = Time::ToTicks(kFrame);
    for (auto _ : state) {
        ps->Advance(ticks);
        benchmark::DoNotOptimize(ps->positions().data());
        benchmark::ClobberMemory();
    }
    if (ps->particleCount() != size_t(kParticles)) state.SkipWithError("particles died during the run");
    SetPerParticle(state, kParticles);
}
// The fastest repetition is the least disturbed by other work on a shared machine.
double Fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_ParticleSystemAdvance)->ComputeStatistics("min", Fastest);

// The same work on plain arrays: no component, no pool bookkeeping beyond the count.
void BM_BareParticleLoop(benchmark::State& state) {
    std::vector<glm::vec3> position(kParticles), velocity(kParticles);
    std::vector<float> age(kParticles, 0.0f), lifetime(kParticles, 1.0e9f);
    for (int i = 0; i < kParticles; ++i) velocity[i] = glm::vec3(0.001f * float(i % 100), 3.0f, 1.0f);
    size_t count = kParticles;
    const float dt = float(kFrame);
    const glm::vec3 dv = glm::vec3(0.0f, -9.81f, 0.0f) * dt;
    for (auto _ : state) {
        size_t i = 0;
        while (i < count) {
            const float a = age[i] + dt;
            if (a >= lifetime[i]) {
                --count;
                position[i] = position[count];
                velocity[i] = velocity[count];
                age[i] = age[count];
                lifetime[i] = lifetime[count];
                continue;
            }
            age[i] = a;
            const glm::vec3 v = velocity[i] + dv;
            velocity[i] = v;
            position[i] += v * dt;
            ++i;
        }
        benchmark::DoNotOptimize(position.data());
        benchmark::ClobberMemory();
    }
    if (count != size_t(kParticles)) state.SkipWithError("particles died during the run");
    SetPerParticle(state, kParticles);
}
BENCHMARK(BM_BareParticleLoop)->ComputeStatistics("min", Fastest);

// A whole frame of a world whose only work is particles: `systems` systems sharing 10,000.
void BM_WorldTickParticles(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int systems = int(state.range(0));
    World world;
    for (int s = 0; s < systems; ++s) AddBurstSystem(*GameObject::Create("emitter"), kParticles / systems);
    world.Tick(kFrame);
    for (auto _ : state) world.Tick(kFrame);
    SetPerParticle(state, kParticles);
}
BENCHMARK(BM_WorldTickParticles)->Arg(1)->Arg(100);

// Console output as usual, and the real time per iteration of each benchmark kept: the fastest
// repetition when repeated (--benchmark_repetitions), else the single run.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    std::map<std::string, double> realTime;  // ns per iteration
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
                realTime[name] = run.GetAdjustedRealTime();
                aggregated.insert(name);
            } else if (run.run_type == Run::RT_Iteration && !aggregated.count(name)) {
                realTime[name] = run.GetAdjustedRealTime();
            }
        }
    }

private:
    std::set<std::string> aggregated;
};

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter(ConsoleOptions(argc, argv));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto system = reporter.realTime.find("BM_ParticleSystemAdvance");
    const auto bare = reporter.realTime.find("BM_BareParticleLoop");
    if (system != reporter.realTime.end() && bare != reporter.realTime.end() && bare->second > 0.0)
        std::printf("ParticleSystem / bare loop: %.2f (%.2f ns vs %.2f ns per particle)\n",
                    system->second / bare->second, system->second / kParticles, bare->second / kParticles);
    benchmark::Shutdown();
    return 0;
}
