/*
 * Decodes UTF-8 into code points and lays styled text out as lines of positioned glyphs in a box
 * whose y axis points up. Build works in passes over shared arrays: it measures each code point,
 * picks the line ranges, places glyphs downwards from zero, then shifts them by the alignment.
 * GlyphAt reads the finished lines and glyphs, so its answers belong to the last Build.
 */
#include "engine/ui/internal/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>

namespace engine {
namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Characters that may not begin a line (closing punctuation, small kana, prolonged sound mark).
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kSet =
        U"、。，．・：；？！ー）」』】〕〉》”’ゝゞヽヾぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々〻,.:;?!)]}%";
    return kSet.find(c) != std::u32string_view::npos;
}

// Characters that may not end a line (opening brackets).
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kSet = U"（「『【〔〈《“‘([{";
    return kSet.find(c) != std::u32string_view::npos;
}

// A line may break between `prev` and `next`.
bool CanBreakBetween(char32_t prev, char32_t next) {
    // These two sets win over the rules below, even between wide characters: an opening bracket
    // keeps the character after it on its line.
    if (NoBreakBefore(next) || NoBreakAfter(prev)) return false;
    // After a space a break is allowed only before a non-space, so a run of spaces is not split.
    if (IsSpace(prev)) return !IsSpace(next);
    // Wide scripts break between characters without spaces, while two Latin letters give false
    // here and keep their word whole.
    return IsWide(prev) || IsWide(next);
}

}  // namespace

void DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A stray continuation byte, an invalid lead byte or a sequence cut off by the end gives
        // one U+FFFD and a step of one byte, so decoding resumes at the next valid lead byte.
        if (len == 0 || i + size_t(len) > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The lead byte gives its low bits and each continuation byte six more: E3 81 82 goes 0x3,
        // 0xC1, 0x3042.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // A code point written with more bytes than it needs is rejected: C0 AF would decode to
        // 0x2F, below 0x80, and yields two U+FFFD instead.
        const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        if (!ok || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
}

void TextLayout::Build(Font* font, const StyledText& text, const TextLayoutParams& params) {
    m_glyphs.clear();
    m_lines.clear();
    m_measured.clear();
    m_height = 0.0f;
    // The old result is already cleared, so a null font leaves an empty layout of height 0.
    if (!font) return;

    const std::u32string& cps = text.codePoints;
    const size_t n = cps.size();
    m_measured.resize(n);
    std::vector<uint32_t>& spanOf = m_spanScratch;
    spanOf.resize(n);
    for (uint32_t s = 0; s < text.spans.size(); ++s)
        for (uint32_t i = text.spans[s].begin; i < text.spans[s].end && i < n; ++i) spanOf[i] = s;

    const TextStyle fallback;
    auto styleOf = [&](size_t i) -> const TextStyle& {
        return text.spans.empty() ? fallback : text.spans[spanOf[i]].style;
    };
    for (size_t i = 0; i < n; ++i) {
        const TextStyle& st = styleOf(i);
        const FontFaceMetrics& fm = font->Metrics(st.pixelSize, st.fontStyle);
        Measured& m = m_measured[i];
        m.ascent = fm.ascent;
        m.descent = fm.descent;
        m.lineHeight = fm.lineHeight;
        // A newline gets its line metrics above, since an empty line may take its height from
        // them, but no advance.
        if (cps[i] == U'\n') continue;
        m.advance = font->Glyph(st.pixelSize, st.fontStyle, cps[i]).advance;
        if (i + 1 < n && cps[i + 1] != U'\n') {
            const TextStyle& next = styleOf(i + 1);
            // Kerning needs both glyphs in one size and style. It is added to the left glyph's
            // advance, so later passes only have to sum advances.
            if (next.pixelSize == st.pixelSize && next.fontStyle == st.fontStyle)
                m.advance += font->Kerning(st.pixelSize, st.fontStyle, cps[i], cps[i + 1]);
        }
    }

    // Lines as [first, end) code point ranges; '\n' ends a line and belongs to none.
    const float maxWidth = params.size.x;
    auto addLine = [&](size_t first, size_t end) {
        LaidLine line;
        line.firstGlyph = uint32_t(first);  // code point index for now
        line.glyphCount = uint32_t(end - first);
        m_lines.push_back(line);
    };
    size_t lineStart = 0;
    float pen = 0.0f;
    size_t lastBreak = 0;  // a break may come before this index (0: none in this line)
    for (size_t i = 0; i < n; ++i) {
        if (cps[i] == U'\n') {
            addLine(lineStart, i);
            lineStart = i + 1;
            pen = 0.0f;
            lastBreak = 0;
            continue;
        }
        if (i > lineStart && CanBreakBetween(cps[i - 1], cps[i])) lastBreak = i;
        const float adv = m_measured[i].advance;
        // A space does not start a new line but hangs past the edge. Requiring i > lineStart puts
        // at least one code point on each wrapped line, so a box narrower than a glyph still makes
        // progress.
        if (params.wrap && i > lineStart && pen + adv > maxWidth && !IsSpace(cps[i])) {
            // Without a break opportunity in this line, the word is split right before the code
            // point that does not fit. With advances of 10 and a width of 40, "ab cd" overflows at
            // 'd' and breaks at index 3, giving "ab " and "cd".
            const size_t breakAt = lastBreak > lineStart ? lastBreak : i;
            addLine(lineStart, breakAt);
            lineStart = breakAt;
            lastBreak = 0;
            pen = 0.0f;
            // The code points between the break and i move to the new line, so their width and
            // break opportunities are counted again from its start.
            for (size_t k = lineStart; k < i; ++k) {
                if (k > lineStart && CanBreakBetween(cps[k - 1], cps[k])) lastBreak = k;
                pen += m_measured[k].advance;
            }
            if (i > lineStart && CanBreakBetween(cps[i - 1], cps[i])) lastBreak = i;
        }
        pen += adv;
    }
    // The last line is added even when it is empty: empty text gives one line, and text ending in
    // a newline gets an empty line after it.
    addLine(lineStart, n);

    // Line metrics and glyph positions; lines go downwards from the top of the box.
    float y = 0.0f;  // distance from the top to the current line's top
    m_glyphs.reserve(n);
    const FontFaceMetrics& base = font->Metrics(fallback.pixelSize, FontStyle::Regular);
    for (size_t li = 0; li < m_lines.size(); ++li) {
        LaidLine& line = m_lines[li];
        const size_t first = line.firstGlyph;
        const size_t end = first + line.glyphCount;
        float ascent = 0.0f;
        float descent = 0.0f;
        float lineHeight = 0.0f;
        float width = 0.0f;
        float x = 0.0f;
        for (size_t i = first; i < end; ++i) {
            ascent = std::max(ascent, m_measured[i].ascent);
            descent = std::max(descent, m_measured[i].descent);
            lineHeight = std::max(lineHeight, m_measured[i].lineHeight);
            x += m_measured[i].advance;
            // Trailing spaces do not count towards the width, so centred and right-aligned lines
            // are placed by their visible text.
            if (!IsSpace(cps[i])) width = x;
        }
        if (first == end) {
            // An empty line keeps the height of the text around it.
            const size_t near = first < n ? first : (first > 0 ? first - 1 : 0);
            if (n > 0) {
                ascent = m_measured[near].ascent;
                descent = m_measured[near].descent;
                lineHeight = m_measured[near].lineHeight;
            } else {
                ascent = base.ascent;
                descent = base.descent;
                lineHeight = base.lineHeight;
            }
        }
        line.ascent = ascent;
        line.descent = descent;
        line.width = width;
        line.baseline = -(y + ascent);  // relative to the top for now
        // From here on firstGlyph indexes m_glyphs, which holds no newlines: in "a\nb", 'b' is
        // code point 2 but glyph 1.
        line.firstGlyph = uint32_t(m_glyphs.size());
        line.glyphCount = 0;
        float px = 0.0f;
        for (size_t i = first; i < end; ++i) {
            LaidGlyph g;
            g.codePoint = cps[i];
            g.pen = {px, line.baseline};
            g.advance = m_measured[i].advance;
            g.span = text.spans.empty() ? 0 : spanOf[i];
            g.line = uint32_t(li);
            m_glyphs.push_back(g);
            ++line.glyphCount;
            px += g.advance;
        }
        const float step = lineHeight * params.lineSpacing;
        // The last line takes at least its ascent plus descent, so a small line spacing factor
        // does not cut it out of the height.
        y += li + 1 < m_lines.size() ? step : std::max(step, ascent + descent);
    }
    m_height = y;

    // Alignment.
    const int a = int(params.alignment);
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    // The height of the text's top edge above the box's bottom: for a box 100 high and text 40
    // high it is 100, 70 or 40 for upper, middle and lower.
    const float top = row == 0 ? params.size.y : row == 1 ? params.size.y * 0.5f + m_height * 0.5f : m_height;
    for (LaidLine& line : m_lines) {
        // A line wider than the box gets a negative shift here, so it sticks out on both sides
        // when centred and on the left when right-aligned.
        const float dx = column == 0 ? 0.0f : column == 1 ? (maxWidth - line.width) * 0.5f : maxWidth - line.width;
        line.baseline += top;
        for (uint32_t k = 0; k < line.glyphCount; ++k) {
            LaidGlyph& g = m_glyphs[line.firstGlyph + k];
            g.pen.x += dx;
            g.pen.y = line.baseline;
        }
    }
}

int TextLayout::GlyphAt(const glm::vec2& point) const {
    for (const LaidLine& line : m_lines) {
        // Points in a gap between lines match no line; where lines overlap, the upper one is tried
        // first.
        if (point.y < line.baseline - line.descent || point.y > line.baseline + line.ascent) continue;
        for (uint32_t k = 0; k < line.glyphCount; ++k) {
            const LaidGlyph& g = m_glyphs[line.firstGlyph + k];
            // The right edge is exclusive, so a point on the border of two glyphs belongs to the
            // right one.
            if (point.x >= g.pen.x && point.x < g.pen.x + g.advance) return int(line.firstGlyph + k);
        }
    }
    return -1;
}

}  // namespace engine
