#pragma once
// FontBackend: what the engine asks of a font library. One implementation (SDL_ttf) serves
// every platform, headless runs included, so text measured in a test has the same glyph
// metrics, sizes and hinting as text drawn in a window. Sizes are whole pixels (reference
// pixels of the UI); y grows upwards from the baseline. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

using FontFaceId = uint32_t;
inline constexpr FontFaceId kNoFontFace = 0;

enum class FontStyle : uint8_t { Regular = 0, Bold = 1 };

struct FontFaceMetrics {
    float ascent = 0.0f;      // above the baseline
    float descent = 0.0f;     // below the baseline, positive
    float lineHeight = 0.0f;  // baseline to baseline
};

struct GlyphMetrics {
    float advance = 0.0f;  // pen movement after the glyph
    float minX = 0.0f;     // ink box relative to the pen on the baseline
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    bool provided = false;  // the face has a glyph for the code point (else the "missing" glyph)
};

class FontBackend {
public:
    virtual ~FontBackend() = default;

    // Opens a face from the bytes of a font file (kept alive by the backend while it is open);
    // `name` is for error text only. kNoFontFace when the bytes are not a font it can read,
    // with the reason in `error`.
    virtual FontFaceId Open(const std::string& name, std::shared_ptr<const std::vector<uint8_t>> bytes,
                            std::string& error) = 0;
    // Closes a face; unknown ids are ignored.
    virtual void Close(FontFaceId face) = 0;

    // Metrics of the face at `pixelSize` (1..512); false for an unknown face or size.
    virtual bool FaceMetrics(FontFaceId face, int pixelSize, FontStyle style, FontFaceMetrics& out) = 0;
    // Metrics of one code point; false for an unknown face or size.
    virtual bool Glyph(FontFaceId face, int pixelSize, FontStyle style, char32_t codePoint, GlyphMetrics& out) = 0;
    // Kerning adjustment between two code points, added to the left one's advance.
    virtual float Kerning(FontFaceId face, int pixelSize, FontStyle style, char32_t left, char32_t right) = 0;
};

}  // namespace engine
