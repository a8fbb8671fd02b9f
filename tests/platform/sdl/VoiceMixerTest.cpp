// The mixer that fills the device buffer: sums, loops, ramps, stops and pauses, sample by sample.

#include "platform/sdl/VoiceMixer.h"

#include <gtest/gtest.h>

#include <vector>

using platform::MixSamples;
using platform::VoiceMixer;

namespace {

MixSamples Samples(std::vector<int16_t> v) {
    return std::make_shared<const std::vector<int16_t>>(std::move(v));
}

std::vector<int16_t> Mix(VoiceMixer& mixer, size_t frames) {
    std::vector<int16_t> out(frames * size_t(mixer.channels()), 1234);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(VoiceMixer, SumsVoicesAtTheirGainLoopsWithoutAGapAndBendsALoudSumBelowFullScale) {
    VoiceMixer mixer(1);
    ASSERT_TRUE(mixer.Start(1, Samples({100, 200, 300}), 1.0f, true, false));
    ASSERT_TRUE(mixer.Start(2, Samples({1000, 1000}), 0.5f, false, false));
    EXPECT_FALSE(mixer.Start(3, Samples({}), 1.0f, false, false));
    EXPECT_EQ(Mix(mixer, 7), (std::vector<int16_t>{600, 700, 300, 100, 200, 300, 100}));
    EXPECT_EQ(mixer.mixedFrames(), 7u);
    EXPECT_FALSE(mixer.IsLive(2));  // ran out
    EXPECT_TRUE(mixer.IsLive(1));
    mixer.Collect();
    EXPECT_EQ(mixer.voiceCount(), 1u);

    mixer.StopAll();
    mixer.Mix(std::vector<int16_t>(4).data(), 4);
    mixer.Start(4, Samples({30000, -30000}), 1.0f, true, false);
    mixer.Start(5, Samples({30000, -30000}), 1.0f, true, false);
    // Far past full scale: bent below it, never clipped; the order of loudness kept.
    const auto loud = Mix(mixer, 2);
    EXPECT_GT(loud[0], 32000);
    EXPECT_LT(loud[0], 32767);
    EXPECT_EQ(loud[1], -loud[0]);
    // Below the knee a sum passes unchanged.
    mixer.SetGain(4, 0.35f);
    mixer.SetGain(5, 0.35f);
    Mix(mixer, 2);  // the ramp
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{21000, -21000}));
}

TEST(VoiceMixer, GainChangesRampAndAStopFadesOutOverOneBuffer) {
    VoiceMixer mixer(2);  // stereo: the ramp runs over the interleaved samples
    mixer.Start(1, Samples(std::vector<int16_t>(64, 1000)), 1.0f, true, false);
    mixer.SetGain(1, 0.0f);
    const auto ramp = Mix(mixer, 4);
    EXPECT_EQ(ramp.front(), 1000);
    for (size_t i = 1; i < ramp.size(); ++i) EXPECT_LT(ramp[i], ramp[i - 1]) << i;
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{0, 0, 0, 0}));

    mixer.SetGain(1, 1.0f);
    Mix(mixer, 4);
    mixer.Stop(1);
    EXPECT_FALSE(mixer.IsLive(1));  // at once for the main thread
    const auto fade = Mix(mixer, 4);
    EXPECT_EQ(fade.front(), 1000);
    EXPECT_LT(fade.back(), 200);
    EXPECT_EQ(Mix(mixer, 1), (std::vector<int16_t>{0, 0}));
    mixer.Collect();
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(VoiceMixer, AVoiceIsHeardFromTheSampleCountItWasStartedAt) {
    VoiceMixer mixer(1);
    Mix(mixer, 5);
    uint64_t at = 0;
    ASSERT_TRUE(mixer.Start(1, Samples({700, 800}), 1.0f, false, false, &at));
    EXPECT_EQ(at, 5u);
    const auto out = Mix(mixer, 3);
    EXPECT_EQ(out, (std::vector<int16_t>{700, 800, 0}));  // output frame 5 is the voice's first
}

TEST(VoiceMixer, PausedVoicesHoldTheirPlaceAndTheCounterRunsOn) {
    VoiceMixer mixer(1);
    mixer.Start(1, Samples({1, 2, 3, 4}), 1.0f, false, false);
    EXPECT_EQ(Mix(mixer, 1), (std::vector<int16_t>{1}));
    mixer.SetPaused(1, true);
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{0, 0}));
    mixer.SetPaused(1, false);
    mixer.SetAllPaused(true);
    EXPECT_EQ(Mix(mixer, 1), (std::vector<int16_t>{0}));
    mixer.SetAllPaused(false);
    EXPECT_EQ(Mix(mixer, 3), (std::vector<int16_t>{2, 3, 4}));
    EXPECT_EQ(mixer.mixedFrames(), 7u);
    // A voice stopped while paused ends without being heard again.
    mixer.Start(2, Samples({9, 9}), 1.0f, true, false);
    mixer.SetPaused(2, true);
    mixer.Stop(2);
    EXPECT_EQ(Mix(mixer, 1), (std::vector<int16_t>{0}));
    mixer.SetPaused(2, false);
    EXPECT_EQ(Mix(mixer, 1), (std::vector<int16_t>{0}));
}

}  // namespace
