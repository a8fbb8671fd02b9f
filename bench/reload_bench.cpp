// The scene reload between two stages: the CPU time of the frames from the one after the goal
// was seen to the next stage's Free (terminate and unload MainGame, load it again, build stage 0,
// start it), on the headless platform with the real scene files and maps and no interstitial
// ready, so the reload follows the goal at once. Frames in which a screen fade is under way are
// left out; the frame in which the screen is black (the unload, the load and the build) counts.
//
// Time: manual, the sum of the counted frames' thread CPU time per stage. Counters: frames
// counted and fade frames left out per stage.

#include "engine/ui/Image.h"
#include "game/flow/SceneUtility.h"
#include "tests/support/GameSession.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>

namespace {

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

bool FadeUnderWay() {
    const engine::Image* fade = Game::SceneUtility::GetFadeImage();
    return fade && fade->alpha() > 0.0f && fade->alpha() < 1.0f;
}

void BM_ReloadBetweenStages(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "skillet-reload-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    platform::ServiceSettings settings;
    settings.ads.fillRate = 0.0;  // no interstitial: the reload starts at the goal
    double counted = 0, faded = 0;
    {
        test::GameSession game(pattern, settings);
        if (!game.BootToFirstStage()) {
            state.SkipWithError("the first stage was not reached");
            return;
        }
        for (auto _ : state) {
            const int before = game.changes;
            game.headless.input.Press(0, {360.0f, 300.0f});
            const bool goal = game.TickUntil([] { return !test::GameSession::InFree(); }, 60 * 90);
            game.headless.input.ReleaseAll();
            if (!goal) {
                state.SkipWithError("the goal was not reached");
                break;
            }
            double cpu = 0.0;
            int frames = 0;
            while (!(game.changes > before && test::GameSession::InFree()) && frames < 60 * 30) {
                const double start = ThreadCpuSeconds();
                game.Tick();
                const double spent = ThreadCpuSeconds() - start;
                ++frames;
                if (FadeUnderWay()) {
                    faded += 1;
                } else {
                    cpu += spent;
                    counted += 1;
                }
            }
            state.SetIterationTime(cpu);
        }
    }
    state.counters["frames"] = benchmark::Counter(counted, benchmark::Counter::kAvgIterations);
    state.counters["fadeFrames"] = benchmark::Counter(faded, benchmark::Counter::kAvgIterations);
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_ReloadBetweenStages)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
