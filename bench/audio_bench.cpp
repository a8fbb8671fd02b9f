// Audio: reading a clip's length from a long mp3 and a wav, and one frame of sources playing on
// the silent backend (the backend's advance plus each source's IsPlaying check).

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/engine/audio/AudioFixtures.h"

#include <benchmark/benchmark.h>

using namespace engine;
using namespace audiotest;

namespace {

// Three minutes of 128 kbps MPEG-1 layer III at 48 kHz: 7,500 frames, 2.9 MB.
void BM_Mp3Length(benchmark::State& state) {
    Bytes file = Id3v2(4096);
    Append(file, Frames(Mp3Frame{}, 7500));
    for (auto _ : state) {
        auto clip = AudioClip::FromBytes(std::span<const uint8_t>(file), "Bgm/long.mp3", nullptr);
        benchmark::DoNotOptimize(clip);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_Mp3Length)->Unit(benchmark::kMicrosecond);

void BM_WavLength(benchmark::State& state) {
    const Bytes file = Wav(1, 2, 44100, 16, 44100);  // one second, 176 kB
    for (auto _ : state) {
        auto clip = AudioClip::FromBytes(std::span<const uint8_t>(file), "Se/hit.wav", nullptr);
        benchmark::DoNotOptimize(clip);
    }
}
BENCHMARK(BM_WavLength)->Unit(benchmark::kMicrosecond);

void BM_FrameWithSources(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    {
        platform::HeadlessSettings settings;
        settings.maxVoices = size_t(state.range(0));
        platform::HeadlessPlatform headless(settings);
        World world(headless.Ports());
        auto clip = AudioClip::Create("loop", 48000, 2, 48000);
        std::vector<AudioSource*> sources;
        for (int i = 0; i < state.range(0); ++i) {
            auto* s = GameObject::Create("Source")->AddComponent<AudioSource>();
            s->SetClip(clip);
            s->SetLoop(true);
            s->Play();
            sources.push_back(s);
        }
        AudioBackend& backend = world.GetSystem<AudioSystem>().backend();
        const int64_t frame = Time::ToTicks(1.0 / 60.0);
        for (auto _ : state) {
            backend.Advance(frame);
            int playing = 0;
            for (auto* s : sources) playing += s->IsPlaying();
            benchmark::DoNotOptimize(playing);
        }
        state.SetComplexityN(state.range(0));
    }
    Log::SetConsoleEnabled(true);
}
// The backend holds at most 64 voices by default; the larger runs give it room for all of them.
// Complexity(oN) fits the times to a line: the frame must cost the same per source at any count.
BENCHMARK(BM_FrameWithSources)->RangeMultiplier(4)->Range(8, 2048)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
