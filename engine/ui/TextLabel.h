#pragma once
// TextLabel: a plain text label: UTF-8 text in a font asset (by address), a pixel size, the
// graphic's colour, an alignment, wrapping and a line spacing factor. RichTextLabel reads tags
// in the text. The layout is built on demand with real glyph metrics (Font) and kept until
// the text, a setting or the box size changes.

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/internal/TextLayout.h"

#include <string>

namespace engine {

class ComponentRegistry;
void RegisterUiComponents(ComponentRegistry& registry);

class TextLabel : public Graphic {
public:
    TextLabel() = default;
    TextLabel(const TextLabel& other);

    const std::string& text() const { return m_text; }
    void SetText(std::string text);
    const std::string& font() const { return m_font; }
    void SetFont(std::string address);
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int pixels);
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment);
    bool wrap() const { return m_wrap; }
    void SetWrap(bool on);
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float factor);
    virtual bool IsRich() const { return false; }

    // The layout for a box of `size` (reference pixels); rebuilt only when something changed.
    const TextLayout& Layout(const glm::vec2& size);
    // The parsed text behind the last layout.
    const StyledText& styled() const { return m_styled; }
    // The font of the label, or null when it cannot be loaded.
    Font* ResolvedFont();
    // Builds of the layout so far, for tests and benchmarks.
    uint64_t layoutBuilds() const { return m_builds; }

    std::unique_ptr<Component> Clone() const override { return CloneAs<TextLabel>(); }

private:
    friend void RegisterUiComponents(ComponentRegistry& registry);

    void MarkDirty() { m_dirty = true; }

    std::string m_text;
    std::string m_font = Fonts::kDefaultFont;
    int m_fontSize = 32;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;
    float m_lineSpacing = 1.0f;

    // Cache.
    bool m_dirty = true;
    glm::vec2 m_builtSize{-1.0f};
    std::string m_builtFont;
    bool m_fontResolved = false;
    Font* m_resolved = nullptr;
    StyledText m_styled;
    TextLayout m_layout;
    uint64_t m_builds = 0;
};

}  // namespace engine
