#pragma once
// TtfFontBackend: the font port on SDL_ttf (FreeType), for every platform: the headless runs
// and the windowed front end measure and draw text with the same faces, sizes and hinting.
// It needs no window: SDL_ttf works without SDL's video. Each (face, size, style) opens one
// TTF_Font on the face's bytes. The front end rasterises glyphs through Handle(), so what is
// drawn matches what was measured.

#include "engine/ports/FontBackend.h"

#include <map>
#include <memory>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform {

class TtfFontBackend final : public engine::FontBackend {
public:
    // The hinting every font gets (TTF_HINTING_LIGHT).
    static int Hinting();

    TtfFontBackend();
    ~TtfFontBackend() override;
    TtfFontBackend(const TtfFontBackend&) = delete;
    TtfFontBackend& operator=(const TtfFontBackend&) = delete;

    // False when SDL_ttf could not start; every call then fails.
    bool IsReady() const { return m_ready; }

    engine::FontFaceId Open(const std::string& name, std::shared_ptr<const std::vector<uint8_t>> bytes,
                            std::string& error) override;
    void Close(engine::FontFaceId face) override;
    bool FaceMetrics(engine::FontFaceId face, int pixelSize, engine::FontStyle style,
                     engine::FontFaceMetrics& out) override;
    bool Glyph(engine::FontFaceId face, int pixelSize, engine::FontStyle style, char32_t codePoint,
               engine::GlyphMetrics& out) override;
    float Kerning(engine::FontFaceId face, int pixelSize, engine::FontStyle style, char32_t left,
                  char32_t right) override;

    // The SDL_ttf font for a face at a size and style (opened on first use); null when unknown.
    TTF_Font* Handle(engine::FontFaceId face, int pixelSize, engine::FontStyle style);

private:
    struct Face {
        std::shared_ptr<const std::vector<uint8_t>> bytes;
        std::map<std::pair<int, int>, TTF_Font*> sizes;  // (size, style)
    };

    bool m_ready = false;
    engine::FontFaceId m_nextId = 1;
    std::map<engine::FontFaceId, Face> m_faces;
};

}  // namespace platform
