// SDL_mixer loaded at run time: the shipped library gives every function; a missing file and a
// library without the functions give their reasons.

#include "platform/sdl/MixerLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MixerLibraryTest, LoadsTheShippedLibraryAndNamesWhatIsMissing) {
    std::string error;
    const auto api = platform::LoadMixerFrom(platform::kMixerLibrary, &error);
    ASSERT_TRUE(api) << error;
#define SKILLET_MIX_FOUND(name) EXPECT_NE(api->name, nullptr) << #name;
    SKILLET_MIX_FUNCTIONS(SKILLET_MIX_FOUND)
#undef SKILLET_MIX_FOUND
    EXPECT_EQ(platform::LoadMixer(&error), platform::LoadMixer(&error)) << "loaded once";

    struct Case {
        const char* file;
        std::string reasonStart;
    };
    for (const Case& c : {Case{"libskillet-no-such-mixer.so.0", "SDL_mixer cannot be loaded: "},
                          Case{"libSDL2-2.0.so.0", "libSDL2-2.0.so.0 has no Mix_OpenAudio"}}) {
        std::string reason;
        EXPECT_FALSE(platform::LoadMixerFrom(c.file, &reason)) << c.file;
        EXPECT_EQ(reason.substr(0, c.reasonStart.size()), c.reasonStart) << reason;
    }
}

}  // namespace
