#pragma once
// MixerLibrary: SDL_mixer's functions, loaded at run time on first use instead of linked. Linked,
// the process would map SDL_mixer and its decoders (some sixty libraries with their start-up
// code) before main and put them all in the scope every later library's symbols are looked up
// in; loaded here, they come on the sound thread while the window opens, in a scope of their own.
// The web has no loading at run time: there the library is linked and LoadMixer hands out its
// functions.

#include <SDL2/SDL_mixer.h>

#include <optional>
#include <string>

namespace platform {

// X(name): every function used, by its name without the "Mix_".
#define SKILLET_MIX_FUNCTIONS(X) \
    X(OpenAudio)                 \
    X(CloseAudio)                \
    X(QuerySpec)                 \
    X(LoadWAV_RW)                \
    X(FreeChunk)                 \
    X(HookMusic)

struct MixerApi {
#define SKILLET_MIX_MEMBER(name) decltype(&::Mix_##name) name = nullptr;
    SKILLET_MIX_FUNCTIONS(SKILLET_MIX_MEMBER)
#undef SKILLET_MIX_MEMBER
};

// The library's file, as the loader is asked for it.
inline constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// Loads the library the first time (any thread may ask; it stays loaded). Null, with the reason
// in *error, when it or one of the functions above is missing.
const MixerApi* LoadMixer(std::string* error);

// Loads `file` and finds the functions in it, each time asked; what LoadMixer does once.
std::optional<MixerApi> LoadMixerFrom(const char* file, std::string* error);

}  // namespace platform
