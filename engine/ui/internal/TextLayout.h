#pragma once
// TextLayout: places the code points of a text in a box with real glyph metrics: wrapping
// (at spaces, and between Japanese characters except before closing punctuation and small
// kana or after opening brackets), forced breaks at '\n', a line spacing factor and one of
// nine alignments. Positions are relative to the box's bottom left corner, +y up. Rebuilding
// a layout reuses its memory.

#include "engine/ports/FontBackend.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The style of a stretch of text.
struct TextStyle {
    int pixelSize = 32;
    FontStyle fontStyle = FontStyle::Regular;
    glm::vec4 color{1.0f};
    bool ownColor = false;  // false: the label's colour
    bool underline = false;
    int link = -1;  // index into the text's links, -1 outside any link

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Code points [begin, end) drawn in one style.
struct TextSpan {
    uint32_t begin = 0;
    uint32_t end = 0;
    TextStyle style;
};

// A styled text: what a label lays out.
struct StyledText {
    std::u32string codePoints;
    std::vector<TextSpan> spans;     // in order, covering every code point
    std::vector<std::string> links;  // link ids by index

    void Clear() {
        codePoints.clear();
        spans.clear();
        links.clear();
    }
};

struct TextLayoutParams {
    glm::vec2 size{0.0f};  // the box
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;  // times the font's line height
};

struct LaidGlyph {
    char32_t codePoint = 0;
    glm::vec2 pen{0.0f};  // on the baseline
    float advance = 0.0f;
    uint32_t span = 0;
    uint32_t line = 0;
};

struct LaidLine {
    float baseline = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
    float width = 0.0f;  // without trailing spaces
    uint32_t firstGlyph = 0;
    uint32_t glyphCount = 0;
};

class TextLayout {
public:
    // Lays `text` out with `font`; without a font the layout is empty.
    void Build(Font* font, const StyledText& text, const TextLayoutParams& params);

    const std::vector<LaidGlyph>& glyphs() const { return m_glyphs; }
    const std::vector<LaidLine>& lines() const { return m_lines; }
    // The height of all lines together.
    float height() const { return m_height; }

    // The index of the glyph whose cell (pen to pen + advance, the line's descent to ascent)
    // holds `point` (box coordinates), or -1.
    int GlyphAt(const glm::vec2& point) const;

private:
    struct Measured {
        float advance = 0.0f;
        float ascent = 0.0f;
        float descent = 0.0f;
        float lineHeight = 0.0f;
    };

    std::vector<LaidGlyph> m_glyphs;
    std::vector<LaidLine> m_lines;
    std::vector<Measured> m_measured;
    std::vector<uint32_t> m_spanScratch;
    float m_height = 0.0f;
};

// UTF-8 to code points; a byte that does not start a valid sequence becomes U+FFFD.
void DecodeUtf8(std::string_view text, std::u32string& out);

}  // namespace engine
