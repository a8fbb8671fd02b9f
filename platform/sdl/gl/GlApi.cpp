#include "platform/sdl/gl/GlApi.h"

#include <SDL2/SDL_video.h>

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
    SKILLET_GL_FUNCTIONS(SKILLET_GL_LOAD)
#undef SKILLET_GL_LOAD
    return true;
}

const char* GlApi::ShaderHeader() const {
    return es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

}  // namespace platform
