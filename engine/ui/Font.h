#pragma once
// Font: one face of a font file (an asset by address, e.g. "Fonts/VL-PGothic-Regular.ttf"),
// opened through the platform's FontBackend, with its face and glyph metrics cached per size
// and style. Fonts::Get loads a font on first use (a synchronous read: text needs its metrics
// before it can be laid out) and the world keeps it (FontLibrary) until it goes. A font that
// cannot be loaded gets one error line with its address; later calls give null quietly.

#include "engine/core/WorldSystem.h"
#include "engine/ports/FontBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class Font {
public:
    Font(FontBackend& backend, FontFaceId face, std::string address)
        : m_backend(&backend), m_face(face), m_address(std::move(address)) {}
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    FontFaceId face() const { return m_face; }
    const std::string& address() const { return m_address; }

    // Sizes are clamped to 1..512 pixels.
    const FontFaceMetrics& Metrics(int pixelSize, FontStyle style);
    const GlyphMetrics& Glyph(int pixelSize, FontStyle style, char32_t codePoint);
    float Kerning(int pixelSize, FontStyle style, char32_t left, char32_t right);

    static int ClampSize(int pixelSize) { return pixelSize < 1 ? 1 : pixelSize > 512 ? 512 : pixelSize; }

private:
    static uint64_t Key(int pixelSize, FontStyle style, uint64_t rest) {
        return (uint64_t(pixelSize) << 1 | uint64_t(style)) << 42 | rest;
    }

    FontBackend* m_backend;
    FontFaceId m_face;
    std::string m_address;
    std::unordered_map<uint64_t, FontFaceMetrics> m_metrics;
    std::unordered_map<uint64_t, GlyphMetrics> m_glyphs;
    std::unordered_map<uint64_t, float> m_kerning;
};

// The fonts one world has loaded, through its platform's font backend.
class FontLibrary final : public WorldService {
public:
    void OnWorldShutdown() override { m_fonts.clear(); }

    Font* Get(const std::string& address);

private:
    std::unordered_map<std::string, std::unique_ptr<Font>> m_fonts;
    std::unordered_set<std::string> m_failed;
};

class Fonts {
public:
    // The default face of UI text.
    static constexpr const char* kDefaultFont = "Fonts/VL-PGothic-Regular.ttf";

    // The font at an asset address in the current world, loaded on first use through its asset
    // loader; null without a world or a font backend, or when the file is no usable font.
    static Font* Get(const std::string& address);
};

}  // namespace engine
