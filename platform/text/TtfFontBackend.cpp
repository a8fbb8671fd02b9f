/*
 * Serves font metrics and kerning through SDL_ttf, from font files held in memory. Opening a face
 * tests its bytes and yields an id; queries pass that id with a pixel size and style to one
 * lookup, which opens a font for each new combination and keeps it until the face is closed. The
 * fonts read from the face's bytes for as long as they are open, so the two are stored together.
 */
#include "platform/text/TtfFontBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace platform {

int TtfFontBackend::Hinting() {
    return TTF_HINTING_LIGHT;
}

TtfFontBackend::TtfFontBackend() {
    // TTF_Init counts its users, so the front end may start it too.
    m_ready = TTF_Init() == 0;
}

// Fonts are closed before TTF_Quit, which may shut the library down. If TTF_Init failed there are
// none, since Open refuses every face.
TtfFontBackend::~TtfFontBackend() {
    for (auto& [id, face] : m_faces)
        for (auto& [key, font] : face.sizes) TTF_CloseFont(font);
    m_faces.clear();
    if (m_ready) TTF_Quit();
}

engine::FontFaceId TtfFontBackend::Open(const std::string& name, std::shared_ptr<const std::vector<uint8_t>> bytes,
                                        std::string& error) {
    if (!m_ready) {
        error = std::string("SDL_ttf did not start: ") + TTF_GetError();
        return engine::kNoFontFace;
    }
    if (!bytes || bytes->empty()) {
        error = "the file is empty";
        return engine::kNoFontFace;
    }
    // Opening one size checks that the bytes are a font at all.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    // The 1 hands the stream to SDL_ttf, which closes it even when opening fails, so it is not
    // freed here.
    TTF_Font* probe = rw ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
    if (!probe) {
        error = std::string("not a font (") + name + "): " + TTF_GetError();
        return engine::kNoFontFace;
    }
    TTF_SetFontHinting(probe, Hinting());
    const engine::FontFaceId id = m_nextId++;
    Face face;
    // The stream did not copy the bytes. Moving the shared pointer keeps them at the same address,
    // so the probe stays valid.
    face.bytes = std::move(bytes);
    // The probe becomes the cached 16 pixel regular font, so asking for that size does not open it
    // again.
    face.sizes[{16, int(engine::FontStyle::Regular)}] = probe;
    m_faces.emplace(id, std::move(face));
    return id;
}

// The fonts go first, because erasing the face may free the bytes they read. An unknown id is
// ignored.
void TtfFontBackend::Close(engine::FontFaceId face) {
    auto it = m_faces.find(face);
    if (it == m_faces.end()) return;
    for (auto& [key, font] : it->second.sizes) TTF_CloseFont(font);
    m_faces.erase(it);
}

// Returns null for a size outside 1 to 512, an unknown face or a font that fails to open. A
// failure is not cached, so the next call tries again. The face keeps ownership of the font.
TTF_Font* TtfFontBackend::Handle(engine::FontFaceId faceId, int pixelSize, engine::FontStyle style) {
    if (pixelSize < 1 || pixelSize > 512) return nullptr;
    auto it = m_faces.find(faceId);
    if (it == m_faces.end()) return nullptr;
    Face& face = it->second;
    const std::pair<int, int> key{pixelSize, int(style)};
    auto found = face.sizes.find(key);
    if (found != face.sizes.end()) return found->second;
    SDL_RWops* rw = SDL_RWFromConstMem(face.bytes->data(), int(face.bytes->size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) return nullptr;
    TTF_SetFontHinting(font, Hinting());
    TTF_SetFontKerning(font, 1);
    if (style == engine::FontStyle::Bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    face.sizes.emplace(key, font);
    return font;
}

bool TtfFontBackend::FaceMetrics(engine::FontFaceId face, int pixelSize, engine::FontStyle style,
                                 engine::FontFaceMetrics& out) {
    TTF_Font* font = Handle(face, pixelSize, style);
    if (!font) return false;
    out.ascent = float(TTF_FontAscent(font));
    // SDL_ttf gives the descent as a negative offset from the baseline; it is negated here, so -4
    // becomes 4.
    out.descent = float(-TTF_FontDescent(font));
    out.lineHeight = float(TTF_FontLineSkip(font));
    return true;
}

bool TtfFontBackend::Glyph(engine::FontFaceId face, int pixelSize, engine::FontStyle style, char32_t codePoint,
                           engine::GlyphMetrics& out) {
    TTF_Font* font = Handle(face, pixelSize, style);
    if (!font) return false;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    out = engine::GlyphMetrics{};
    out.provided = TTF_GlyphIsProvided32(font, Uint32(codePoint)) != 0;
    // False is kept for a missing font. When only the glyph's metrics fail, the result is true
    // with the metrics at their defaults and `provided` already set.
    if (TTF_GlyphMetrics32(font, Uint32(codePoint), &minx, &maxx, &miny, &maxy, &advance) != 0) return true;
    out.advance = float(advance);
    out.minX = float(minx);
    out.maxX = float(maxx);
    out.minY = float(miny);
    out.maxY = float(maxy);
    return true;
}

float TtfFontBackend::Kerning(engine::FontFaceId face, int pixelSize, engine::FontStyle style, char32_t left,
                              char32_t right) {
    TTF_Font* font = Handle(face, pixelSize, style);
    if (!font) return 0.0f;
    // The order matters: the adjustment is for `left` followed by `right`. Without a font it is 0.
    return float(TTF_GetFontKerningSizeGlyphs32(font, Uint32(left), Uint32(right)));
}

}  // namespace platform
