/*
 * Fills the table of GL entry points from the current context and supplies the matching shader
 * header.
 */
#include "platform/sdl/gl/GlApi.h"

#include <SDL2/SDL_video.h>

#include <cstdio>

namespace platform {

GlApi gl;

bool GlApi::Load(bool isEs, std::string* missing) {
    es = isEs;
#define SKILLET_GL_LOAD(name, type)                              \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (!name) {                                                 \
        if (missing) *missing = #name;                           \
        return false;                                            \
    }
    // Expands to one lookup and null test per listed call, returning at the first one missing.
    SKILLET_GL_FUNCTIONS(SKILLET_GL_LOAD)
#undef SKILLET_GL_LOAD
    // A desktop driver may hand out an address for a call it does not have: the version decides.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Both stay 0 unless parsed; "4.1" leaves glTexStorage2D null, while "4.2" and "4.5" look it
    // up.
    int major = 0, minor = 0;
    const bool desktop42 = !isEs && version && std::sscanf(version, "%d.%d", &major, &minor) == 2 &&
                           (major > 4 || (major == 4 && minor >= 2));
    glTexStorage2D =
        isEs || desktop42 ? reinterpret_cast<PFNGLTEXSTORAGE2DPROC>(SDL_GL_GetProcAddress("glTexStorage2D")) : nullptr;
    return true;
}

const char* GlApi::ShaderHeader() const {
    // The version line must come first in a shader, and GLES fragment shaders have no default
    // float precision.
    return es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

}  // namespace platform
