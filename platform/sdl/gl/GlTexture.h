#pragma once
// Texture helpers shared by the renderer's buffers.

#include "platform/sdl/gl/GlApi.h"

namespace platform {

// A new RGBA8 texture of `width` x `height`, its contents undefined, clamped at the edges and
// filtered linearly; it is left bound to GL_TEXTURE_2D.
GLuint MakeClampedTexture(int width, int height);

}  // namespace platform
