// The SDL_mixer backend on SDL's dummy audio driver (it plays in real time into nothing).

#include "platform/sdl/SdlAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFixtures.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/headless/LocalFileSystem.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using engine::VoiceState;

namespace {

std::filesystem::path SourceDir() {
    const char* dir = std::getenv("SKILLET_SOURCE_DIR");
    return std::filesystem::path(dir ? dir : SKILLET_SOURCE_DIR);
}

class AudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        std::string error;
        backend = platform::SdlAudioBackend::Open(8, &error);
        if (!backend) GTEST_SKIP() << "no audio device, even the dummy one: " << error;
    }
    std::unique_ptr<platform::SdlAudioBackend> backend;
};

TEST_F(AudioBackendTest, PlaysShippedWavAndMp3Clips) {
    for (const char* file :
         {"assets/Sounds/SE/Click.wav", "assets/Sounds/BGM/MainTheme.wav", "tests/platform/sdl/Tone.mp3"}) {
        platform::LocalFileSystem files;
        std::string error;
        auto clip = engine::AudioClip::LoadFile(files, SourceDir(), file, &error);
        ASSERT_TRUE(clip) << error;
        const engine::VoiceId voice = backend->Play(clip, {.volume = 0.5f, .loop = true});
        ASSERT_NE(voice, engine::kNoVoice) << file;
        EXPECT_EQ(backend->State(voice), VoiceState::Playing) << file;
        backend->Stop(voice);
        EXPECT_EQ(backend->State(voice), VoiceState::Stopped) << file;
    }
}

TEST_F(AudioBackendTest, PausesPerVoiceAndGloballyApart) {
    auto clip = engine::AudioClip::Create("tone", 44100, 1, 44100);
    ASSERT_TRUE(clip);
    const engine::VoiceId a = backend->Play(clip, {.loop = true});
    const engine::VoiceId b = backend->Play(clip, {.loop = true});
    ASSERT_NE(a, engine::kNoVoice);
    ASSERT_NE(b, a);
    backend->Pause(a);
    EXPECT_EQ(backend->State(a), VoiceState::Paused);
    EXPECT_EQ(backend->State(b), VoiceState::Playing);
    backend->PauseAll();
    EXPECT_EQ(backend->State(b), VoiceState::Paused);
    backend->ResumeAll();
    // The voice's own pause outlives the global one.
    EXPECT_EQ(backend->State(a), VoiceState::Paused);
    EXPECT_EQ(backend->State(b), VoiceState::Playing);
    backend->Resume(a);
    EXPECT_EQ(backend->State(a), VoiceState::Playing);

    // Position follows the frame time while playing, wraps when looping, holds when paused.
    const int64_t third = engine::Time::kTicksPerSecond / 3;
    backend->Advance(third);
    EXPECT_NEAR(backend->Position(a), 1.0 / 3.0, 1e-6);
    backend->Pause(a);
    backend->Advance(third * 2);
    EXPECT_NEAR(backend->Position(a), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(backend->Position(b), 0.0, 1e-6);  // one second in: wrapped to the start

    backend->StopAll();
    EXPECT_EQ(backend->State(a), VoiceState::Stopped);
    EXPECT_EQ(backend->State(b), VoiceState::Stopped);
    EXPECT_EQ(backend->Position(a), 0.0);
}

TEST_F(AudioBackendTest, ShortVoiceEndsAndStaleIdsReadStopped) {
    auto clip = engine::AudioClip::Create("blip", 441, 1, 44100);  // 10 ms
    const engine::VoiceId voice = backend->Play(clip, {});
    ASSERT_NE(voice, engine::kNoVoice);
    // The dummy driver plays in real time: wait (at most two seconds) for the end.
    for (int i = 0; i < 200 && backend->State(voice) != VoiceState::Stopped; ++i) SDL_Delay(10);
    EXPECT_EQ(backend->State(voice), VoiceState::Stopped);
    backend->Advance(1);
    // Its channel is reused by the next voice; the old id stays stopped.
    const engine::VoiceId next = backend->Play(clip, {.loop = true});
    EXPECT_EQ(backend->State(voice), VoiceState::Stopped);
    EXPECT_EQ(backend->State(next), VoiceState::Playing);
    EXPECT_EQ(backend->Play(nullptr, {}), engine::kNoVoice);
}

TEST_F(AudioBackendTest, UndecodableClipIsRefusedWithOneLine) {
    // 64-bit float samples: a wav the engine reads but SDL's decoder does not.
    std::string error;
    auto clip = engine::AudioClip::FromBytes(audiotest::Wav(3, 1, 44100, 64, 100), "double.wav", &error);
    ASSERT_TRUE(clip) << error;
    engine::ScopedLogCapture log;
    engine::Log::SetConsoleEnabled(false);
    EXPECT_EQ(backend->Play(clip, {}), engine::kNoVoice);
    EXPECT_EQ(backend->Play(clip, {}), engine::kNoVoice);  // refused again without a second line
    engine::Log::SetConsoleEnabled(true);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("[SdlAudioBackend] cannot decode clip double:"), std::string::npos) << log.Lines()[0];
}

}  // namespace
