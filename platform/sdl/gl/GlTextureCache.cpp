/*
 * Turns image addresses into GL textures and keeps them by address. A lookup that misses resolves
 * the address under the asset root, decodes the file to RGBA and uploads it; a failure is
 * remembered as 0 and answered with a shared white texture. Misses and releases make GL calls, so
 * they need the context current.
 */
#include "platform/sdl/gl/GlTextureCache.h"

#include "engine/assets/AssetPath.h"
#include "engine/core/Log.h"

#include <stb/stb_image.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace platform {

GlTextureCache::~GlTextureCache() {
    Release();
}

// Runs from the destructor too, so it may run twice: the emptied map and the zeroed white name
// leave nothing to delete again. Without loaded GL functions it returns at once. Textures asked
// for afterwards are loaded anew.
void GlTextureCache::Release() {
    if (!gl.glDeleteTextures) return;
    for (auto& [address, texture] : m_textures)
        if (texture) gl.glDeleteTextures(1, &texture);
    m_textures.clear();
    if (m_white) gl.glDeleteTextures(1, &m_white);
    m_white = 0;
}

GLuint GlTextureCache::Upload(int width, int height, const uint8_t* rgba, bool repeat, bool mipmaps) {
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    // The chain is built from level 0, so this has to follow the image upload; the mipmapped
    // filter needs it.
    if (mipmaps) gl.glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

GLuint GlTextureCache::White() {
    if (!m_white) {
        const uint8_t white[4] = {255, 255, 255, 255};
        m_white = Upload(1, 1, white, true, false);
    }
    return m_white;
}

GLuint GlTextureCache::Get(std::string_view address) {
    auto it = m_textures.find(address);
    // A failed load is stored as 0 as well, so later calls neither read the file nor log again.
    // The key string is built only on a miss.
    if (it == m_textures.end()) it = m_textures.emplace(std::string(address), Load(std::string(address))).first;
    return it->second ? it->second : White();
}

GLuint GlTextureCache::Load(const std::string& address) {
    std::string reason;
    const auto path = engine::ResolveInside(m_root, address, reason);
    if (!path) {
        engine::Log::Error("[GlTextureCache] texture address refused: {0} ({1})", engine::PrintablePath(address),
                           reason);
        return 0;
    }
    std::ifstream file(*path, std::ios::binary);
    if (!file) {
        engine::Log::Error("[GlTextureCache] texture not found: {0}", engine::PrintablePath(address));
        return 0;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load_thread(1);  // GL's rows run bottom to top
    // The final 4 forces four channels whatever the file holds, matching the GL_RGBA upload: a 2x2
    // RGB image gives 16 bytes, not 12.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    // The flip flag stays set for the thread, so it is put back for other stb_image users.
    stbi_set_flip_vertically_on_load_thread(0);
    if (!data) {
        engine::Log::Error("[GlTextureCache] texture not readable: {0} ({1})", address,
                           std::string(stbi_failure_reason()));
        return 0;
    }
    const GLuint texture = Upload(w, h, data, true, true);
    stbi_image_free(data);
    return texture;
}

}  // namespace platform
