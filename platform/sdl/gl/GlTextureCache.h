#pragma once
// GlTextureCache: GL textures of image assets by address (relative to the asset folder),
// loaded on first use, repeating (so a UV offset scrolls) and mipmapped. A missing or broken
// image logs one error line naming the address, once, and draws as plain white.

#include "platform/sdl/gl/GlApi.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    void SetAssetRoot(std::filesystem::path root) { m_root = std::move(root); }

    // The texture of `address`, or the white one when it cannot be loaded.
    GLuint Get(std::string_view address);
    // A 1x1 white texture, for plain colours.
    GLuint White();
    // Makes a texture from RGBA bytes (bottom row first), clamped at the edges, not mipmapped.
    static GLuint Upload(int width, int height, const uint8_t* rgba, bool repeat, bool mipmaps);

    void Release();

private:
    GLuint Load(const std::string& address);

    std::filesystem::path m_root;
    std::map<std::string, GLuint, std::less<>> m_textures;  // 0: failed, use white
    GLuint m_white = 0;
};

}  // namespace platform
