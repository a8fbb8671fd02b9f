#pragma once
// GlyphAtlas: glyph images rasterised by SDL_ttf (through the same fonts the UI measured with)
// and packed in rows into one GL texture, looked up by face, size, style and code point. When
// the atlas is full it starts over (one info line); glyphs of the current frame are made again
// on demand.

#include "engine/ports/FontBackend.h"
#include "platform/sdl/gl/GlApi.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <tuple>
#include <unordered_map>

namespace platform {

class TtfFontBackend;

struct AtlasGlyph {
    glm::vec2 offset{0.0f};  // top left of the image relative to the pen on the baseline (y up)
    glm::vec2 size{0.0f};    // pixels
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    bool empty = true;  // nothing to draw (a space)
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 1024) : m_size(size) {}
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph, rasterised on first use; an empty glyph when the font cannot make it.
    const AtlasGlyph& Get(TtfFontBackend& fonts, engine::FontFaceId face, int pixelSize, engine::FontStyle style,
                          char32_t codePoint);
    GLuint texture() const { return m_texture; }
    // The texture now, not at the first glyph: its name (which waits for a driver running its
    // work on a thread of its own), then its storage (queued). See GlTexture.h.
    void Reserve();
    void Prepare();
    // Times the atlas filled up and started over.
    int restarts() const { return m_restarts; }

private:
    struct Key {
        engine::FontFaceId face;
        int pixelSize;
        engine::FontStyle style;
        char32_t codePoint;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>()((uint64_t(k.face) << 40) ^ (uint64_t(k.pixelSize) << 32) ^
                                         (uint64_t(k.style) << 31) ^ uint64_t(k.codePoint));
        }
    };

    void Reset();
    bool Place(int w, int h, glm::ivec2& at);

    int m_size;
    GLuint m_texture = 0;
    bool m_allocated = false;
    std::unordered_map<Key, AtlasGlyph, KeyHash> m_glyphs;
    glm::ivec2 m_cursor{1, 1};
    int m_rowHeight = 0;
    int m_restarts = 0;
};

}  // namespace platform
