#pragma once
// Font: one face of a font file (an asset by address, e.g. "Fonts/VL-PGothic-Regular.ttf"),
// opened through the FontBackend, with its face and glyph metrics cached per size and style.
// Fonts::Get loads a font on first use (a synchronous read: text needs its metrics before it
// can be laid out) and keeps it until the backend changes. A font that cannot be loaded gets
// one error line with its address; later calls give null without another line.

#include "engine/ui/FontBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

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

class Fonts {
public:
    // The default face of UI text.
    static constexpr const char* kDefaultFont = "Fonts/VL-PGothic-Regular.ttf";

    // Not owned. Changing the backend drops every loaded font.
    static void SetBackend(FontBackend* backend);
    static FontBackend* backend() { return s_backend; }
    // The font at an asset address, loaded on first use through the current world's asset
    // loader; null when there is no backend or the file cannot be read or is not a font.
    static Font* Get(const std::string& address);
    // Increases whenever loaded fonts are dropped, so holders of a Font* know to look again.
    static uint64_t generation() { return s_generation; }
    // Drops every loaded font (and the record of failed ones).
    static void Clear();

private:
    static inline FontBackend* s_backend = nullptr;
    static inline uint64_t s_generation = 1;
};

}  // namespace engine
