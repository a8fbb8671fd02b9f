#include "engine/ui/Font.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <unordered_set>

namespace engine {
namespace {

struct Library {
    std::unordered_map<std::string, std::unique_ptr<Font>> fonts;
    std::unordered_set<std::string> failed;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

}  // namespace

Font::~Font() {
    if (m_backend) m_backend->Close(m_face);
}

const FontFaceMetrics& Font::Metrics(int pixelSize, FontStyle style) {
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
    if (!m_backend->Glyph(m_face, pixelSize, style, codePoint, g)) g = GlyphMetrics{};
    return m_glyphs.emplace(key, g).first->second;
}

float Font::Kerning(int pixelSize, FontStyle style, char32_t left, char32_t right) {
    pixelSize = ClampSize(pixelSize);
    const uint64_t key = Key(pixelSize, style, uint64_t(left & 0x1fffff) << 21 | (right & 0x1fffff));
    auto it = m_kerning.find(key);
    if (it != m_kerning.end()) return it->second;
    const float k = m_backend->Kerning(m_face, pixelSize, style, left, right);
    m_kerning.emplace(key, k);
    return k;
}

void Fonts::SetBackend(FontBackend* backend) {
    if (backend == s_backend) return;
    Clear();
    s_backend = backend;
}

void Fonts::Clear() {
    Library& lib = TheLibrary();
    lib.fonts.clear();
    lib.failed.clear();
    ++s_generation;
}

Font* Fonts::Get(const std::string& address) {
    Library& lib = TheLibrary();
    auto it = lib.fonts.find(address);
    if (it != lib.fonts.end()) return it->second.get();
    if (lib.failed.count(address)) return nullptr;
    if (!s_backend) {
        Log::Error("[Font] no font backend: cannot load '{0}'", address);
        lib.failed.insert(address);
        return nullptr;
    }
    if (!World::Current()) return nullptr;
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    std::string error;
    if (!Assets::Loader().ReadNow(address, *bytes, error)) {
        Log::Error("[Font] cannot read '{0}': {1}", address, error);
        lib.failed.insert(address);
        return nullptr;
    }
    const FontFaceId face = s_backend->Open(address, std::move(bytes), error);
    if (face == kNoFontFace) {
        Log::Error("[Font] '{0}' is not a usable font: {1}", address, error);
        lib.failed.insert(address);
        return nullptr;
    }
    auto font = std::make_unique<Font>(*s_backend, face, address);
    Font* raw = font.get();
    lib.fonts.emplace(address, std::move(font));
    return raw;
}

}  // namespace engine
