/*
 * Stores label settings and rebuilds a cached layout on demand. Setters mark the cache dirty on a
 * real change; Layout resolves the font, parses the text into m_styled and builds m_layout from
 * it.
 */
#include "engine/ui/TextLabel.h"

#include "engine/ui/RichText.h"

namespace engine {

// The cache members keep their defaults, so a copy resolves its font and builds its own layout on
// first use.
TextLabel::TextLabel(const TextLabel& other)
    : Graphic(other),
      m_text(other.m_text),
      m_font(other.m_font),
      m_fontSize(other.m_fontSize),
      m_alignment(other.m_alignment),
      m_wrap(other.m_wrap),
      m_lineSpacing(other.m_lineSpacing) {}

void TextLabel::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    MarkDirty();
}

void TextLabel::SetFont(std::string address) {
    if (address == m_font) return;
    m_font = std::move(address);
    MarkDirty();
}

void TextLabel::SetFontSize(int pixels) {
    pixels = Font::ClampSize(pixels);
    if (pixels == m_fontSize) return;
    m_fontSize = pixels;
    MarkDirty();
}

void TextLabel::SetAlignment(TextAnchor alignment) {
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    MarkDirty();
}

void TextLabel::SetWrap(bool on) {
    if (on == m_wrap) return;
    m_wrap = on;
    MarkDirty();
}

void TextLabel::SetLineSpacing(float factor) {
    if (factor == m_lineSpacing) return;
    m_lineSpacing = factor;
    MarkDirty();
}

Font* TextLabel::ResolvedFont() {
    // A failed lookup counts as resolved too, so a null font is not looked up again until the
    // address changes.
    if (!m_fontResolved || m_builtFont != m_font) {
        m_resolved = Fonts::Get(m_font);
        m_builtFont = m_font;
        m_fontResolved = true;
        m_dirty = true;
    }
    return m_resolved;
}

const TextLayout& TextLabel::Layout(const glm::vec2& size) {
    // Must come before the dirty test: a changed font address sets m_dirty in there.
    Font* font = ResolvedFont();
    if (!m_dirty && size == m_builtSize) return m_layout;
    TextStyle base;
    base.pixelSize = Font::ClampSize(m_fontSize);
    ParseStyledText(m_text, base, IsRich(), m_styled);
    TextLayoutParams params;
    params.size = size;
    params.alignment = m_alignment;
    params.wrap = m_wrap;
    params.lineSpacing = m_lineSpacing;
    m_layout.Build(font, m_styled, params);
    m_builtSize = size;
    m_dirty = false;
    ++m_builds;
    return m_layout;
}

}  // namespace engine
