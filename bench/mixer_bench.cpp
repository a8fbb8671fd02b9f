// The SDL backend's mixer (VoiceMixer): one device buffer (1024 stereo frames at 44.1 kHz,
// 23 ms) with the tune and eight effects sounding, beside the same buffer of silence (no voice)
// as the baseline. The mix runs on the audio device's thread; the main thread pays only for the
// calls that start and stop voices.

#include "platform/sdl/VoiceMixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr size_t kFrames = 1024;
constexpr int kChannels = 2;

platform::MixSamples Tone(double seconds, double hz) {
    std::vector<int16_t> v(size_t(seconds * 44100) * kChannels);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = int16_t(8000.0 * std::sin(double(i / kChannels) * hz * 6.2831853 / 44100));
    return std::make_shared<const std::vector<int16_t>>(std::move(v));
}

void Mix(benchmark::State& state, int effects, bool tune) {
    platform::VoiceMixer mixer(kChannels);
    uint64_t id = 1;
    if (tune) mixer.Start(id++, Tone(25.6, 220.0), 0.35f, true, false);
    // Effects that loop, so eight sound in every buffer measured.
    for (int i = 0; i < effects; ++i) mixer.Start(id++, Tone(0.5 + 0.1 * i, 440.0 + 60.0 * i), 0.8f, true, false);
    std::vector<int16_t> out(kFrames * kChannels);
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kFrames));
}

void BM_MixSilence(benchmark::State& state) {
    Mix(state, 0, false);
}
void BM_MixTuneAndEightEffects(benchmark::State& state) {
    Mix(state, 8, true);
}
BENCHMARK(BM_MixSilence)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixTuneAndEightEffects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
