/*
 * Makes 2D textures whose storage holds no image yet. Naming and storage are separate steps that a
 * caller can run apart or together, and both leave the texture bound to GL_TEXTURE_2D, replacing
 * whatever was bound there.
 */
#include "platform/sdl/gl/GlTexture.h"

namespace platform {

GLuint NewTexture() {
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    return texture;
}

void AllocateClampedTexture(GLuint texture, int width, int height) {
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default minifying filter reads mipmaps, and with only level 0 from glTexImage2D the
    // texture would count as incomplete.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Storage without pixels to copy: queued, where an image call waits for the driver's thread.
    if (gl.glTexStorage2D)
        gl.glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    else
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

GLuint MakeClampedTexture(int width, int height) {
    const GLuint texture = NewTexture();
    AllocateClampedTexture(texture, width, height);
    return texture;
}

}  // namespace platform
