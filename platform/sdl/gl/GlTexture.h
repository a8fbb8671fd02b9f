#pragma once
// Texture helpers shared by the renderer's buffers.
//
// Where the driver runs its work on a thread of its own, making a texture name waits for that
// thread, while giving a texture storage is queued (the driver clears the memory there: some
// 4 ms for 4 MB on llvmpipe). A caller that makes names and queues long work (a program to
// build) can make its names first and give them storage after.

#include "platform/sdl/gl/GlApi.h"

namespace platform {

// A new texture name, bound to GL_TEXTURE_2D.
GLuint NewTexture();
// Gives `texture` (bound to GL_TEXTURE_2D, none yet) RGBA8 storage of `width` x `height`, its
// contents undefined, clamped at the edges and filtered linearly.
void AllocateClampedTexture(GLuint texture, int width, int height);
// Both: a new clamped texture, left bound to GL_TEXTURE_2D.
GLuint MakeClampedTexture(int width, int height);

}  // namespace platform
