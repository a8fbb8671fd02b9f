#pragma once
// AudioDrivers: which of SDL's audio drivers a machine without a sound card tries. ALSA there
// fails only after libasound has written its configuration errors to stderr ("ALSA lib ...
// cannot find card '0'"), so it is left out, and sndio with it (on Linux it opens the same ALSA
// devices, as noisily); a sound server (PipeWire, PulseAudio) may still play. SDL's "disk" and "dummy" drivers, taken
// only when named, stay out of the list too: the game then plays silently with its one line. With a card, or with
// SDL_AUDIODRIVER set, SDL chooses as usual.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// From the text of /proc/asound/cards (empty when the file is missing).
bool HasSoundCard(std::string_view procAsoundCards);

// The comma-separated list for SDL_HINT_AUDIODRIVER: the compiled-in drivers, in SDL's order,
// but ALSA, sndio, disk and dummy. Empty (SDL's own choice) with a sound card.
std::string AudioDriversToTry(const std::vector<std::string>& compiled, bool soundCard);

// Sets the hint at default priority (the environment's SDL_AUDIODRIVER wins) from this
// machine's cards and SDL's drivers; before the audio subsystem starts.
void ChooseAudioDrivers();

}  // namespace platform
