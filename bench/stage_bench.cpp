// A whole stage: map 2 built from the shipped assets and played headless from the first touch to
// the finish with a scripted drag, every system of a frame (physics, behaviours, routines,
// animators, carts, particles) and nothing drawn. Each iteration reloads the run scene and
// builds the stage again, so the live objects after each build must not grow. The second
// variant puts ten times the cups and zones on the same track length.
//
// Counters: per-frame time in µs over every played frame (median, mean and worst), frames per
// run, live objects after the build, and what the run grew to: cups in the chain, bodies
// (flying corn bits) and the most collider pairs at once. mean_chain, mean_pairs and
// mean_particles are the work in a frame, averaged over the played frames (counted outside each
// frame's timing): cups in the chain, collider pairs and live particles, so the growth of the
// work can be read beside that of the time.

#include "app/skillet/tools/AutoPlayer.h"
#include "app/skillet/tools/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/play/Cap.h"
#include "platform/sdk/local/UiAdPresenter.h"
#include "tests/support/StageRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WholeGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Nine more copies of every free cup and every zone on the same track length, so the layout
// stays the map's: each copy keeps its original's lane (x) and stands near it along z. The ten
// of one original share the stretch of the smallest gap between two originals of its kind
// (cups and zones apart), evenly, the original among them, so no copy reaches a neighbour's
// stretch. (Copies in random lanes anywhere in the kind's range made a different map.)
void Densify(test::StageRun& run) {
    engine::GameObject* map = run.map();
    struct Kind {
        std::vector<engine::GameObject*> originals;
        float gap = 0.0f;  // the smallest distance along z between two originals, 0 for none
    };
    Kind cups, zones;
    for (const auto& child : map->children()) {
        const std::string& tag = child->tag();
        const bool zone =
            tag == "Burn" || tag == "Fire" || tag == "Flavor" || tag == "CapMachine" || tag == "CornShower";
        const bool cup = tag == "Cap" && !child->GetComponent<Game::Cap>()->isGrabbed();
        if (!cup && !zone) continue;
        (cup ? cups : zones).originals.push_back(child.get());
    }
    for (Kind* kind : {&cups, &zones}) {
        for (const engine::GameObject* a : kind->originals) {
            for (const engine::GameObject* b : kind->originals) {
                const float d = std::abs(a->transform().position().z - b->transform().position().z);
                if (d > 0.0f && (kind->gap == 0.0f || d < kind->gap)) kind->gap = d;
            }
        }
        const float step = kind->gap / 10.0f;
        for (engine::GameObject* original : kind->originals) {
            for (int k = -5; k < 5; ++k) {
                if (k == 0) continue;  // the original's own place
                engine::GameObject* copy = engine::GameObject::Instantiate(*original, map);
                glm::vec3 p = original->transform().position();
                p.z += float(k) * step;
                copy->transform().SetPosition(p);
            }
        }
    }
}

// Where the map's free cups stand, in order along the track; read before the copies are made,
// so both variants get the same drag.
struct Lane {
    float z = 0.0f;
    float x = 0.0f;
};

std::vector<Lane> CupLanes(const engine::GameObject& map) {
    std::vector<Lane> lanes;
    for (const auto& child : map.children()) {
        const auto* cup = child->GetComponent<Game::Cap>();
        if (child->tag() != "Cap" || !cup || cup->isGrabbed()) continue;
        const glm::vec3 p = child->transform().position();
        lanes.push_back({p.z, p.x});
    }
    std::sort(lanes.begin(), lanes.end(), [](const Lane& a, const Lane& b) { return a.z < b.z; });
    return lanes;
}

// The finger goes down, then steers as a player does: towards the lane of the next of the map's
// cups ahead of the runner, closing part of the distance each frame (about 0.3 of it at the
// map's 60 pixels a unit), the middle once none is left.
void Drag(engine::ScriptedInput& input, const Game::Player& player, int frame, const std::vector<Lane>& lanes,
          float& x) {
    if (frame == 0) {
        input.Press(0, {x, 300});
        return;
    }
    const glm::vec3 runner = player.transform().position();
    float target = 0.0f;
    for (const Lane& lane : lanes) {
        if (lane.z > runner.z + 0.5f) {
            target = lane.x;
            break;
        }
    }
    x = std::clamp(x + std::clamp((target - runner.x) * 18.0f, -30.0f, 30.0f), 0.0f, 720.0f);
    input.Move(0, {x, 300});
}

void BM_StagePlay(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const bool dense = state.range(0) == 10;
    test::StageRunOptions options;
    options.render = false;
    test::StageRun run(2, options);
    std::vector<double> frameUs;
    double worstUs = 0.0;
    int worstFrame = -1;
    size_t liveFirst = 0;
    size_t liveLast = 0;
    int frames = 0;
    size_t peakPairs = 0;
    double chainFrames = 0.0, pairFrames = 0.0, particleFrames = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!run.Build()) {
            state.SkipWithError("the stage did not build");
            break;
        }
        liveLast = run.world->LiveObjectCount();
        if (liveFirst == 0) liveFirst = liveLast;
        if (liveLast > liveFirst) {
            state.SkipWithError("live objects grew from one run to the next");
            break;
        }
        const std::vector<Lane> lanes = CupLanes(*run.map());
        if (dense) Densify(run);
        state.ResumeTiming();
        float x = 360.0f;
        frames = 0;
        while (!run.player()->isFinish() && frames < 60 * 90) {
            Drag(run.input, *run.player(), frames, lanes, x);
            const auto start = std::chrono::steady_clock::now();
            run.Tick();
            const auto end = std::chrono::steady_clock::now();
            const double us = std::chrono::duration<double, std::micro>(end - start).count();
            frameUs.push_back(us);
            if (us > worstUs) {
                worstUs = us;
                worstFrame = frames;
            }
            ++frames;
            const size_t pairs = run.world->GetSystem<engine::PhysicsWorld>().PairCount();
            peakPairs = std::max(peakPairs, pairs);
            chainFrames += run.player()->popcornNum();
            pairFrames += double(pairs);
            for (const engine::ParticleSystem* ps : run.world->GetSystem<engine::ParticleSimulation>().systems())
                particleFrames += double(ps->particleCount());
        }
    }
    if (frameUs.empty()) return;
    const double totalUs = std::accumulate(frameUs.begin(), frameUs.end(), 0.0);
    std::sort(frameUs.begin(), frameUs.end());
    state.counters["median_us"] = frameUs[frameUs.size() / 2];
    state.counters["mean_us"] = totalUs / double(frameUs.size());
    state.counters["worst_us"] = frameUs.back();
    state.counters["worst_frame"] = worstFrame;
    state.counters["frames"] = frames;
    state.counters["live_after_build"] = double(liveLast);
    state.counters["chain"] = run.player()->popcornNum();
    state.counters["bodies"] = double(run.world->GetSystem<engine::PhysicsWorld>().BodyCount());
    state.counters["peak_pairs"] = double(peakPairs);
    const double played = double(frameUs.size());
    state.counters["mean_chain"] = chainFrames / played;
    state.counters["mean_pairs"] = pairFrames / played;
    state.counters["mean_particles"] = particleFrames / played;
}
// A few whole runs each, so the reloads are checked too.
BENCHMARK(BM_StagePlay)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StagePlay)->Arg(10)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole game headless on stage 2, as `skillet --headless --stage 2` runs it: the boot, the
// services' stand-ins, the HUD and the UI and the dump's state watcher after each frame, with the
// drag above or, with autoplay:1, the bot of --autoplay (closing the interstitials as a player
// would). counted:1 hands every frame to the null render backend, which counts what it would
// draw (as skillet's headless runs did before they counted only the last frame, for the dump);
// counted:0 collects nothing to draw, as the stage above. Each iteration plays one stage from its
// first touch to the finish; only those frames are timed, the reload to the next stage is not.
void BM_GamePlay(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const bool autoplay = state.range(0) == 1;
    const bool counted = state.range(1) == 1;
    test::TempFolder folder("game-bench");
    folder.Write("Save/user_data.json",
                 R"({"consentPrivacyPolicyVersion":1,"isTrackingEnable":true,"isDoNotSellMyInformation":false})");
    platform::HeadlessPlatform headless(platform::HeadlessSettings{.workerThreads = 0});
    platform::UiAdPresenter adViews;  // outlives the stand-ins that show through it
    skillet::AutoPlayer bot(&adViews);
    engine::Platform ports = headless.Ports();
    if (autoplay) ports.input = &bot;
    if (!counted) ports.render = nullptr;
    engine::World world(ports);
    test::WholeGame game(world, folder.path(), platform::ServiceSettings{}, 1,
                         [](Game::GameStart& start) { start.stageId = 2; });
    if (autoplay) game.services->ads.SetPresenter(&adViews);
    const engine::WorldScope current(world);
    skillet::StateWatcher watcher;
    uint64_t frame = 0;
    const auto tick = [&] {
        world.Tick(test::StageRun::kFrame);
        watcher.AfterFrame(frame++);
    };
    std::vector<double> frameUs;
    int played = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // To the next stage's first frame of play (the last one's reload and interstitial first).
        const auto* manager = engine::Scenes::FindActiveBehaviour<RunGame::RunGameManager>();
        for (int i = 0; i < 60 * 60 && !(test::WholeGame::InFree() && manager && manager->GetStage()); ++i) {
            tick();
            manager = engine::Scenes::FindActiveBehaviour<RunGame::RunGameManager>();
        }
        Game::Player* player = manager && manager->GetStage() ? manager->GetStage()->GetPlayer() : nullptr;
        if (!player || !manager->StageMgr()->StageObj()) {
            state.SkipWithError("no stage to play");
            break;
        }
        const engine::Ref<Game::Player> runner(player);
        const std::vector<Lane> lanes = CupLanes(*manager->StageMgr()->StageObj());
        state.ResumeTiming();
        float x = 360.0f;
        int frames = 0;
        while (runner && !runner->isFinish() && frames < 60 * 90) {
            if (!autoplay) Drag(headless.input, *runner, frames, lanes, x);
            const auto start = std::chrono::steady_clock::now();
            tick();
            const auto end = std::chrono::steady_clock::now();
            frameUs.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            ++frames;
        }
        if (!autoplay) headless.input.ReleaseAll();
        ++played;
    }
    if (frameUs.empty()) return;
    const double totalUs = std::accumulate(frameUs.begin(), frameUs.end(), 0.0);
    std::sort(frameUs.begin(), frameUs.end());
    state.counters["median_us"] = frameUs[frameUs.size() / 2];
    state.counters["mean_us"] = totalUs / double(frameUs.size());
    state.counters["worst_us"] = frameUs.back();
    state.counters["frames"] = double(frameUs.size()) / double(played);
}
BENCHMARK(BM_GamePlay)
    ->ArgNames({"autoplay", "counted"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
