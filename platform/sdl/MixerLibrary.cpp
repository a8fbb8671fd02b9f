/*
 * Fills a table of function pointers, either by looking each name up in a library opened at run
 * time or, on the web, from the linked functions. The table or the reason for its failure is made
 * once and shared by later callers.
 */
#include "platform/sdl/MixerLibrary.h"

#include <SDL2/SDL_loadso.h>

#include <optional>

namespace platform {
namespace {

template <class Function>
void Bind(void* library, const char* name, Function& slot, std::string& missing) {
    slot = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    // Only the first name not found is kept, for the error text; the lookups after it still run.
    if (!slot && missing.empty()) missing = name;
}

struct Loaded {
    std::optional<MixerApi> api;
    std::string error;
};

}  // namespace

std::optional<MixerApi> LoadMixerFrom(const char* file, std::string* error) {
    void* library = SDL_LoadObject(file);
    if (!library) {
        if (error) *error = std::string("SDL_mixer cannot be loaded: ") + SDL_GetError();
        return std::nullopt;
    }
    MixerApi api;
    std::string missing;
#define SKILLET_MIX_BIND(name) Bind(library, "Mix_" #name, api.name, missing);
    SKILLET_MIX_FUNCTIONS(SKILLET_MIX_BIND)
#undef SKILLET_MIX_BIND
    if (!missing.empty()) {
        if (error) *error = std::string(file) + " has no " + missing;
        // The pointers found so far die with the library, so the partly filled table is not
        // returned.
        SDL_UnloadObject(library);
        return std::nullopt;
    }
    return api;  // the library stays loaded, as the functions point into it
}

const MixerApi* LoadMixer(std::string* error) {
    // A failure is kept too: later calls get the same reason without another try.
    static const Loaded loaded = [] {
        Loaded first;
#ifdef __EMSCRIPTEN__
        MixerApi linked;
#define SKILLET_MIX_LINKED(name) linked.name = &::Mix_##name;
        SKILLET_MIX_FUNCTIONS(SKILLET_MIX_LINKED)
#undef SKILLET_MIX_LINKED
        first.api = linked;
#else
        first.api = LoadMixerFrom(kMixerLibrary, &first.error);
#endif
        return first;
    }();  // once, whichever thread asks first
    if (!loaded.api) {
        if (error) *error = loaded.error;
        return nullptr;
    }
    return &*loaded.api;
}

}  // namespace platform
