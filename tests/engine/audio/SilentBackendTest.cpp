#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "platform/headless/SilentAudioBackend.h"

#include <gtest/gtest.h>

#include <vector>

using engine::VoiceId;
using engine::VoiceState;
using platform::SilentAudioBackend;

namespace {

// Voices stopped one by one, ended by time and started again, in any order: every id answers
// for its own voice, stopped ones read as stopped, and the channel limit counts live voices.
TEST(SilentBackend, VoicesStopEndAndStartAgainInAnyOrder) {
    SilentAudioBackend backend(4);
    auto loop = engine::AudioClip::Create("loop", 48000, 1, 48000);  // one second
    auto shot = engine::AudioClip::Create("shot", 4800, 1, 48000);   // a tenth of a second
    const VoiceId a = backend.Play(loop, {.volume = 0.5f, .loop = true});
    const VoiceId b = backend.Play(shot, {});
    const VoiceId c = backend.Play(loop, {.volume = 0.25f, .loop = true});
    const VoiceId d = backend.Play(shot, {});
    EXPECT_EQ(backend.Play(loop, {}), engine::kNoVoice);  // four channels
    backend.Stop(c);
    backend.Stop(c);  // twice is harmless
    EXPECT_EQ(backend.State(c), VoiceState::Stopped);
    EXPECT_EQ(backend.VoiceCount(), 3u);
    const VoiceId e = backend.Play(loop, {.volume = 0.75f, .loop = true});
    ASSERT_NE(e, engine::kNoVoice);
    EXPECT_EQ(backend.Volume(a), 0.5f);
    EXPECT_EQ(backend.Volume(e), 0.75f);
    EXPECT_EQ(backend.Volume(c), 0.0f);

    backend.Advance(engine::Time::ToTicks(0.2));  // the shots end
    EXPECT_EQ(backend.State(b), VoiceState::Stopped);
    EXPECT_EQ(backend.State(d), VoiceState::Stopped);
    EXPECT_EQ(backend.State(a), VoiceState::Playing);
    EXPECT_EQ(backend.PositionTicks(e), engine::Time::ToTicks(0.2));
    EXPECT_EQ(backend.VoiceCount(), 2u);

    // Many stops and starts between two frames never run out of channels.
    for (int i = 0; i < 500; ++i) {
        const VoiceId v = backend.Play(shot, {});
        ASSERT_NE(v, engine::kNoVoice) << i;
        backend.Stop(v);
    }
    EXPECT_EQ(backend.VoiceCount(), 2u);
    EXPECT_EQ(backend.State(a), VoiceState::Playing);
    EXPECT_EQ(backend.Clip(e), loop.get());
    backend.Advance(engine::Time::ToTicks(0.9));
    EXPECT_EQ(backend.PositionTicks(a), engine::Time::ToTicks(0.1));  // wrapped
}

}  // namespace
