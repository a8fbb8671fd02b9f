// Which audio drivers SDL tries: all but the noisy ALSA ones on a machine without a sound card.

#include "platform/sdl/AudioDrivers.h"

#include <gtest/gtest.h>

namespace {

TEST(AudioDrivers, ASoundCardIsOneTheKernelListsAndWithoutOneALSAAndSDLsNamedOnlyDriversStayOut) {
    struct Case {
        const char* cards;
        bool card;
    };
    const Case cases[] = {
        {"", false},  // no /proc/asound/cards
        {"--- no soundcards ---\n", false},
        {"\n", false},
        {" 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n                      HDA Intel PCH at 0xf7f10000 irq 30\n",
         true},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::HasSoundCard(c.cards), c.card) << c.cards;

    const std::vector<std::string> compiled = {"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"};
    EXPECT_EQ(platform::AudioDriversToTry(compiled, false), "pulseaudio,pipewire,dsp");
    EXPECT_EQ(platform::AudioDriversToTry(compiled, true), "") << "with a card SDL chooses";
    EXPECT_EQ(platform::AudioDriversToTry({"alsa", "dummy"}, false), "") << "nothing else: SDL chooses";
}

}  // namespace
