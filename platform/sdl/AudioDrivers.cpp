/*
 * Reads the kernel's card list and SDL's compiled-in drivers, filters the drivers by name when
 * there is no card, and hands the result to SDL as a hint.
 */
#include "platform/sdl/AudioDrivers.h"

#include <SDL2/SDL.h>

#include <fstream>
#include <iterator>

namespace platform {

bool HasSoundCard(std::string_view procAsoundCards) {
    // The kernel writes "--- no soundcards ---" when it has none.
    return procAsoundCards.find_first_not_of(" \t\n") != std::string_view::npos &&
           procAsoundCards.find("no soundcards") == std::string_view::npos;
}

std::string AudioDriversToTry(const std::vector<std::string>& compiled, bool soundCard) {
    if (soundCard) return {};
    std::string list;
    for (const std::string& name : compiled) {
        // With pulseaudio, alsa, pipewire and dummy compiled in, the list comes out as
        // "pulseaudio,pipewire".
        if (name == "alsa" || name == "sndio" || name == "disk" || name == "dummy") continue;
        if (!list.empty()) list += ',';
        list += name;
    }
    return list;
}

void ChooseAudioDrivers() {
    std::ifstream in("/proc/asound/cards");
    const std::string cards((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> compiled;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) compiled.emplace_back(SDL_GetAudioDriver(i));
    const std::string list = AudioDriversToTry(compiled, HasSoundCard(cards));
    // An empty list, from a card or from nothing but skipped drivers, leaves the hint unset.
    if (!list.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, list.c_str(), SDL_HINT_DEFAULT);
}

}  // namespace platform
