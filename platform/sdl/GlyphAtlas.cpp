#include "platform/sdl/GlyphAtlas.h"

#include "engine/core/Log.h"
#include "platform/sdl/gl/GlTexture.h"
#include "platform/text/TtfFontBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace platform {

GlyphAtlas::~GlyphAtlas() {
    if (m_texture && gl.glDeleteTextures) gl.glDeleteTextures(1, &m_texture);
}

void GlyphAtlas::Reset() {
    m_glyphs.clear();
    m_cursor = {1, 1};
    m_rowHeight = 0;
    Prepare();
}

void GlyphAtlas::Reserve() {
    if (!m_texture) m_texture = NewTexture();
}

void GlyphAtlas::Prepare() {
    Reserve();
    if (m_allocated) return;
    // Left unfilled: every glyph is written with a border of its own (see Get), and nothing else
    // of the texture is ever sampled.
    AllocateClampedTexture(m_texture, m_size, m_size);
    m_allocated = true;
}

bool GlyphAtlas::Place(int w, int h, glm::ivec2& at) {
    if (w + 2 > m_size || h + 2 > m_size) return false;
    if (m_cursor.x + w + 1 > m_size) {
        m_cursor = {1, m_cursor.y + m_rowHeight + 1};
        m_rowHeight = 0;
    }
    if (m_cursor.y + h + 1 > m_size) return false;
    at = m_cursor;
    m_cursor.x += w + 1;
    m_rowHeight = std::max(m_rowHeight, h);
    return true;
}

const AtlasGlyph& GlyphAtlas::Get(TtfFontBackend& fonts, engine::FontFaceId face, int pixelSize,
                                  engine::FontStyle style, char32_t codePoint) {
    if (!m_allocated) Reset();
    const Key key{face, pixelSize, style, codePoint};
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second;

    AtlasGlyph glyph;
    TTF_Font* font = fonts.Handle(face, pixelSize, style);
    SDL_Surface* rendered =
        font ? TTF_RenderGlyph32_Blended(font, Uint32(codePoint), SDL_Color{255, 255, 255, 255}) : nullptr;
    // SDL_ttf's blended surfaces are ARGB8888; GL takes RGBA bytes.
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (rgba && rgba->w > 0 && rgba->h > 0) {
        glm::ivec2 at{0, 0};
        bool placed = Place(rgba->w, rgba->h, at);
        if (!placed) {
            ++m_restarts;
            engine::Log::Info("[GlyphAtlas] the glyph atlas is full; it starts over");
            Reset();
            placed = Place(rgba->w, rgba->h, at);
        }
        if (!placed) {
            // Larger than the whole atlas: not drawn.
            SDL_FreeSurface(rgba);
            return m_glyphs.emplace(key, glyph).first->second;
        }
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        TTF_GlyphMetrics32(font, Uint32(codePoint), &minX, &maxX, &minY, &maxY, &advance);
        gl.glBindTexture(GL_TEXTURE_2D, m_texture);
        gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows of the surface go top down into the texture, so v grows downwards in the atlas. A
        // one-texel border of transparent white goes around, so filtering at a glyph's edge
        // blends towards its colour (the gaps between glyphs are one texel wide).
        const int w = rgba->w + 2, h = rgba->h + 2;
        std::vector<uint8_t> rows(size_t(w) * 4 * size_t(h), 0);
        for (size_t i = 0; i < rows.size(); i += 4) rows[i] = rows[i + 1] = rows[i + 2] = 255;
        for (int y = 0; y < rgba->h; ++y)
            std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                        size_t(rgba->w) * 4, rows.data() + (size_t(y + 1) * size_t(w) + 1) * 4);
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, at.x - 1, at.y - 1, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // SDL_ttf draws a lone glyph in a box from min(0, minx) and the font's ascent down.
        glyph.offset = {float(std::min(0, minX)), float(TTF_FontAscent(font))};
        glyph.size = {float(rgba->w), float(rgba->h)};
        glyph.uvMin = {float(at.x) / float(m_size), float(at.y + rgba->h) / float(m_size)};
        glyph.uvMax = {float(at.x + rgba->w) / float(m_size), float(at.y) / float(m_size)};
        glyph.empty = false;
    }
    if (rgba) SDL_FreeSurface(rgba);
    return m_glyphs.emplace(key, glyph).first->second;
}

}  // namespace platform
