// The sound output while the device opens on its thread: nothing plays before it is there, the
// pause of everything is handed on, the first Play waits for it, and where no device opens the
// game plays silently with one info line.

#include "platform/sdl/PendingAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

using engine::VoiceState;

namespace {

TEST(PendingAudioBackendTest, HandsThePauseOnToTheDeviceOrTheSilentOutput) {
    struct Case {
        const char* driver;
        bool opens;
    };
    const Case cases[] = {{"dummy", true}, {"no-such-driver", false}};
    auto clip = engine::AudioClip::Create("tone", 44100, 1, 44100);
    ASSERT_TRUE(clip);
    for (const Case& c : cases) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, c.driver);
        engine::ScopedLogCapture log;
        {
            platform::PendingAudioBackend audio(platform::SdlAudioBackend::StartOpening(), 8);
            // No voice exists before the device: the calls answer as for an unknown voice.
            EXPECT_EQ(audio.State(1), VoiceState::Stopped) << c.driver;
            EXPECT_EQ(audio.Position(1), 0.0) << c.driver;
            audio.Advance(1000);
            audio.SetMasterVolume(0.5f);
            audio.PauseAll();
            EXPECT_FALSE(audio.settled()) << c.driver;

            const engine::VoiceId voice = audio.Play(clip, {.loop = true});
            ASSERT_TRUE(audio.settled()) << c.driver;
            EXPECT_EQ(audio.device() != nullptr, c.opens) << c.driver;
            ASSERT_NE(voice, engine::kNoVoice) << c.driver;
            EXPECT_EQ(audio.State(voice), VoiceState::Paused) << c.driver;
            audio.ResumeAll();
            EXPECT_EQ(audio.State(voice), VoiceState::Playing) << c.driver;
            audio.StopAll();
        }
        if (c.opens) {
            EXPECT_TRUE(log.Lines().empty()) << c.driver << ": " << log.Lines().front();
        } else {
            ASSERT_EQ(log.Lines().size(), 1u) << c.driver;
            const std::string line = log.Lines().front();
            EXPECT_TRUE(line.starts_with("[SdlPlatform] no sound device (")) << line;
            EXPECT_TRUE(line.ends_with("); the game plays silently")) << line;
        }
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
}

}  // namespace
