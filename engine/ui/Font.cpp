/*
 * Answers metric, glyph and kerning queries from caches in each font, asking the backend only the
 * first time a key is seen. Fonts::Get forwards to the current world's FontLibrary, which returns
 * a font it already owns, gives null for an address that failed before, or reads the bytes, opens
 * a face and stores a new Font. A Font closes its face when destroyed, so the backend has to
 * outlive it.
 */
#include "engine/ui/Font.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Font::~Font() {
    m_backend->Close(m_face);
}

// The returned reference survives later insertions, because unordered_map does not move its
// elements when it rehashes.
const FontFaceMetrics& Font::Metrics(int pixelSize, FontStyle style) {
    // Clamping comes before the key is built, so sizes 600 and 512 share one entry.
    pixelSize = ClampSize(pixelSize);
    const uint64_t key = Key(pixelSize, style, 0);
    auto it = m_metrics.find(key);
    if (it != m_metrics.end()) return it->second;
    FontFaceMetrics m;
    if (!m_backend->FaceMetrics(m_face, pixelSize, style, m)) m = FontFaceMetrics{};
    return m_metrics.emplace(key, m).first->second;
}

const GlyphMetrics& Font::Glyph(int pixelSize, FontStyle style, char32_t codePoint) {
    pixelSize = ClampSize(pixelSize);
    const uint64_t key = Key(pixelSize, style, codePoint);
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end()) return it->second;
    GlyphMetrics g;
    // A failed query is cached as zeros as well, so the backend is not asked again for the same
    // key.
    if (!m_backend->Glyph(m_face, pixelSize, style, codePoint, g)) g = GlyphMetrics{};
    return m_glyphs.emplace(key, g).first->second;
}

float Font::Kerning(int pixelSize, FontStyle style, char32_t left, char32_t right) {
    pixelSize = ClampSize(pixelSize);
    // Each code point gets 21 bits, enough for U+10FFFF, and the pair fills the 42 bits that Key
    // leaves below size and style.
    const uint64_t key = Key(pixelSize, style, uint64_t(left & 0x1fffff) << 21 | (right & 0x1fffff));
    auto it = m_kerning.find(key);
    if (it != m_kerning.end()) return it->second;
    const float k = m_backend->Kerning(m_face, pixelSize, style, left, right);
    m_kerning.emplace(key, k);
    return k;
}

Font* FontLibrary::Get(const std::string& address) {
    auto it = m_fonts.find(address);
    if (it != m_fonts.end()) return it->second.get();
    if (m_failed.count(address)) return nullptr;
    // Every early return below leaves the address in the set, so a failure, even a missing
    // backend, lasts as long as this library.
    m_failed.insert(address);  // until it has loaded
    FontBackend* backend = World::Current() ? World::Current()->platform().fonts : nullptr;
    if (!backend) {
        Log::Error("[Font] no font backend: cannot load '{0}'", address);
        return nullptr;
    }
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    std::string error;
    if (!Assets::Loader().ReadNow(address, *bytes, error)) {
        Log::Error("[Font] cannot read '{0}': {1}", address, error);
        return nullptr;
    }
    const FontFaceId face = backend->Open(address, std::move(bytes), error);
    if (face == kNoFontFace) {
        Log::Error("[Font] '{0}' is not a usable font: {1}", address, error);
        return nullptr;
    }
    m_failed.erase(address);
    auto font = std::make_unique<Font>(*backend, face, address);
    Font* raw = font.get();
    m_fonts.emplace(address, std::move(font));
    return raw;
}

Font* Fonts::Get(const std::string& address) {
    World* w = World::Current();
    return w ? w->GetService<FontLibrary>().Get(address) : nullptr;
}

}  // namespace engine
