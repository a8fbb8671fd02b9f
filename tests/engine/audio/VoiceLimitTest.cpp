// The effect voice limit and the one-start-per-frame rule, as the headless backend applies them,
// and what it records for dumps.

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "platform/headless/SilentAudioBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::VoiceGroup;
using engine::VoiceId;
using engine::VoiceState;
using platform::SilentAudioBackend;

namespace {

std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    return engine::AudioClip::Create(name, 22050, 1, 22050);  // one second
}

const int64_t kFrame = engine::Time::kTicksPerSecond / 60;

// Eight effects, one per frame (clips a, b, c, d, a, b, c, d), then a ninth: which voice it stops.
TEST(VoiceLimit, ANinthEffectStopsTheOldestOfItsClipOrElseTheOldestEffect) {
    struct Case {
        const char* ninth;
        int stopped;  // index of the first eight
    };
    const Case cases[] = {{"c", 2}, {"a", 0}, {"d", 3}, {"new", 0}};
    for (const Case& c : cases) {
        SilentAudioBackend backend(64, engine::VoiceLimits::Game());
        const auto music = backend.Play(Clip("tune"), {.loop = true, .group = VoiceGroup::Music});
        std::vector<std::shared_ptr<engine::AudioClip>> clips = {Clip("a"), Clip("b"), Clip("c"), Clip("d")};
        std::vector<VoiceId> voices;
        for (int i = 0; i < 8; ++i) {
            voices.push_back(backend.Play(clips[size_t(i % 4)], {}));
            backend.Advance(kFrame);
        }
        auto ninthClip = std::string(c.ninth) == "new" ? Clip("new") : clips[size_t(c.ninth[0] - 'a')];
        const VoiceId ninth = backend.Play(ninthClip, {});
        ASSERT_NE(ninth, engine::kNoVoice) << c.ninth;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(backend.State(voices[size_t(i)]), i == c.stopped ? VoiceState::Stopped : VoiceState::Playing)
                << c.ninth << " voice " << i;
        EXPECT_EQ(backend.State(music), VoiceState::Playing) << "music is never limited";
        EXPECT_EQ(backend.limiter().effectCount(), 8u);
    }
}

TEST(VoiceLimit, OneClipStartsOncePerFrameAndVoicesThatEndedFreeTheirPlace) {
    SilentAudioBackend backend(64, engine::VoiceLimits::Game());
    auto pop = Clip("pop");
    const VoiceId first = backend.Play(pop, {});
    EXPECT_EQ(backend.Play(pop, {}), first);  // the same frame: the voice the first start made
    EXPECT_NE(backend.Play(Clip("other"), {}), first);
    EXPECT_EQ(backend.VoiceCount(), 2u);
    backend.Advance(kFrame);
    const VoiceId second = backend.Play(pop, {});
    EXPECT_NE(second, first);
    EXPECT_EQ(backend.State(first), VoiceState::Playing);

    // Voices that ended by time or by a stop no longer count against the limit.
    backend.Advance(engine::Time::kTicksPerSecond * 2);
    std::vector<VoiceId> shots;
    for (int i = 0; i < 8; ++i) {
        shots.push_back(backend.Play(Clip("s" + std::to_string(i)), {}));
        backend.Stop(shots.back());
    }
    for (int i = 0; i < 8; ++i) backend.Play(Clip("t" + std::to_string(i)), {});
    EXPECT_EQ(backend.VoiceCount(), 8u);

    // Without limits (the default) every start is a voice of its own.
    SilentAudioBackend open;
    EXPECT_NE(open.Play(pop, {}), open.Play(pop, {}));
}

TEST(VoiceLimit, TheBackendRecordsStartsAndTheStopsOfLoopsAndMusicLastOnesKept) {
    SilentAudioBackend backend(64, engine::VoiceLimits::Game());
    const VoiceId tune = backend.Play(Clip("tune"), {.loop = true, .group = VoiceGroup::Music});
    const VoiceId sizzle = backend.Play(Clip("sizzle"), {.loop = true});
    const VoiceId pop = backend.Play(engine::AudioClip::Create("pop", 100, 1, 22050), {});
    backend.Advance(kFrame);  // the pop ends by itself: no record
    backend.Stop(sizzle);
    backend.Stop(tune);
    backend.Stop(pop);
    using Kind = SilentAudioBackend::Record::Kind;
    const auto& records = backend.records();
    ASSERT_EQ(records.size(), 5u);
    const std::pair<Kind, const char*> expected[] = {{Kind::Start, "tune"},
                                                     {Kind::Start, "sizzle"},
                                                     {Kind::Start, "pop"},
                                                     {Kind::Stop, "sizzle"},
                                                     {Kind::Stop, "tune"}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(records[i].kind, expected[i].first) << i;
        EXPECT_EQ(records[i].clip, expected[i].second) << i;
    }
    EXPECT_EQ(records[0].group, VoiceGroup::Music);
    EXPECT_TRUE(records[1].loop);

    for (int i = 0; i < 300; ++i) {
        backend.Play(Clip("n" + std::to_string(i)), {});
        backend.StopAll();
    }
    ASSERT_EQ(backend.records().size(), SilentAudioBackend::kRecordLimit);
    EXPECT_EQ(backend.records().back().clip, "n299");
    EXPECT_EQ(backend.records().front().clip, "n44");
}

}  // namespace
