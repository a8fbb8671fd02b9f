/*
 * Checks the path from marked-up UTF-8 text to placed glyphs: decoding, tag parsing, font metrics,
 * line breaking, and finding the link under a screen point. The fixture's helpers create a label
 * of known size and turn a glyph of its layout back into a screen point, so the link tests aim at
 * where the text really landed instead of at fixed pixels. Other tests call the parser and decoder
 * directly, or count layout builds and log lines to check that work and errors are not repeated.
 */
#include "UiFixture.h"

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

class TextLayoutTest : public test::UiTest {
protected:
    // Labels share the centre (360, 640), so two made in one test overlap. The text is set last,
    // after the size and spacing that its layout depends on.
    RichTextLabel* Label(const std::string& text, glm::vec2 size, float lineSpacing = 1.0f) {
        GameObject* go = Element("Label", glm::vec2(360, 640), size);
        auto* label = go->AddComponent<RichTextLabel>();
        label->SetFontSize(32);
        label->SetLineSpacing(lineSpacing);
        label->SetText(text);
        return label;
    }
    // Screen point of the middle of glyph `index` of the label (canvas scale 1 at 720 x 1280).
    glm::vec2 GlyphCenter(RichTextLabel& label, size_t index) {
        const UiRect rect = UiSystem::RectOf(label.gameObject(), *canvas);
        const TextLayout& layout = label.Layout(rect.size());
        const LaidGlyph& g = layout.glyphs().at(index);
        const LaidLine& line = layout.lines().at(g.line);
        // Pen and baseline are measured from the rect's bottom left corner with y up. The glyph
        // box runs from baseline - descent to baseline + ascent, so its middle is half the
        // difference above the baseline: ascent 28 and descent 8 would give +10.
        return rect.min + glm::vec2(g.pen.x + g.advance * 0.5f, line.baseline + (line.ascent - line.descent) * 0.5f);
    }
    // Index into the laid glyphs, not into the markup, or -1 when there is no such glyph. The
    // count drops only on a match, because && skips the decrement otherwise: occurrence 1 passes
    // over the first match and returns the second.
    int GlyphIndexOf(RichTextLabel& label, char32_t cp, int occurrence = 0) {
        const UiRect rect = UiSystem::RectOf(label.gameObject(), *canvas);
        const auto& glyphs = label.Layout(rect.size()).glyphs();
        for (size_t i = 0; i < glyphs.size(); ++i)
            if (glyphs[i].codePoint == cp && occurrence-- == 0) return int(i);
        return -1;
    }
};

TEST_F(TextLayoutTest, TheFontHasRealMetrics) {
    Font* font = Fonts::Get(Fonts::kDefaultFont);
    ASSERT_NE(font, nullptr);
    const FontFaceMetrics& m = font->Metrics(32, FontStyle::Regular);
    EXPECT_GT(m.ascent, 20.0f);
    EXPECT_GT(m.descent, 2.0f);
    // Lines at spacing 1 must not overlap, so the line height covers at least ascent plus descent.
    EXPECT_GE(m.lineHeight, m.ascent + m.descent);
    // Proportional Latin, full-width kana.
    const float i = font->Glyph(32, FontStyle::Regular, U'i').advance;
    const float w = font->Glyph(32, FontStyle::Regular, U'W').advance;
    const float a = font->Glyph(32, FontStyle::Regular, U'あ').advance;
    EXPECT_LT(i, w);
    // A full-width character advances by one em, which is the font size of 32 px, give or take
    // rounding.
    EXPECT_NEAR(a, 32.0f, 1.0f);
    EXPECT_TRUE(font->Glyph(32, FontStyle::Regular, U'漢').provided);
    EXPECT_THAT(log.Lines(), ::testing::ElementsAre());
}

TEST_F(TextLayoutTest, LinksAreFoundAtTheirGlyphsInJapaneseAndEnglish) {
    struct Case {
        const char* text;
        char32_t inside;   // a glyph inside the link
        char32_t outside;  // a glyph outside it
        const char* id;
    };
    // The lookup takes the first match, so each character must occur first on its own side of the
    // link: the first 'y' is the one ending "Privacy", the first 'f' begins "first".
    const Case cases[] = {
        {"ご利用の前に<link=\"https://example.com/terms\">利用規約</link>をお読みください。", U'規', U'読',
         "https://example.com/terms"},
        {"Please read the <link=\"https://example.com/privacy\"><u>Privacy Policy</u></link> first.", U'y', U'f',
         "https://example.com/privacy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RichTextLabel* label = Label(c.text, {600, 300});
        const int in = GlyphIndexOf(*label, c.inside);
        const int out = GlyphIndexOf(*label, c.outside);
        ASSERT_GE(in, 0);
        ASSERT_GE(out, 0);
        // Asserted, since the id below is looked up with this index.
        const int link = label->FindIntersectingLink(GlyphCenter(*label, size_t(in)), nullptr);
        ASSERT_EQ(link, 0);
        EXPECT_EQ(label->LinkId(link), c.id);
        EXPECT_EQ(label->FindIntersectingLink(GlyphCenter(*label, size_t(out)), nullptr), -1);
        label->gameObject().SetActive(false);
    }
}

TEST_F(TextLayoutTest, BetweenLinesAndPastTheEndFindNoLink) {
    // Every glyph is inside a link; a line spacing of 2 leaves a gap between the lines.
    RichTextLabel* label = Label(
        "<link=\"https://a.example/\">あいうえお</link>\n<link=\"https://b.example/\">かきく</link>", {600, 400}, 2.0f);
    const UiRect rect = UiSystem::RectOf(label->gameObject(), *canvas);
    const TextLayout& layout = label->Layout(rect.size());
    ASSERT_EQ(layout.lines().size(), 2u);
    const LaidLine& first = layout.lines()[0];
    const LaidLine& second = layout.lines()[1];
    // With y up the second line has the smaller baseline. Its top must lie below the bottom of the
    // first line, or there would be no gap to aim at.
    ASSERT_LT(second.baseline + second.ascent, first.baseline - first.descent);
    // Halfway between the top of the second line and the bottom of the first.
    const float gapY = rect.min.y + (second.baseline + second.ascent + first.baseline - first.descent) * 0.5f;
    const float midX = rect.min.x + 40.0f;
    EXPECT_EQ(label->FindIntersectingLink({midX, gapY}, nullptr), -1);
    // On each line, and just past the end of the second.
    EXPECT_EQ(label->FindIntersectingLink({midX, rect.min.y + first.baseline + 5.0f}, nullptr), 0);
    EXPECT_EQ(label->FindIntersectingLink({midX, rect.min.y + second.baseline + 5.0f}, nullptr), 1);
    const LaidGlyph& last = layout.glyphs().back();
    // Two pixels beyond the last advance, still well inside the 600 px box: a link ends with its
    // glyphs, not with the label's rect.
    const float pastEnd = rect.min.x + last.pen.x + last.advance + 2.0f;
    EXPECT_EQ(label->FindIntersectingLink({pastEnd, rect.min.y + second.baseline + 5.0f}, nullptr), -1);
    // The point (0, 0), outside the label.
    EXPECT_EQ(label->FindIntersectingLink({0, 0}, nullptr), -1);
}

TEST_F(TextLayoutTest, WrapsJapaneseBetweenCharactersButNotBeforeClosingPunctuation) {
    // Twelve full-width characters of 32 px in a 200 px box: six per line; the seventh is "。",
    // which may not begin a line, so the sixth character moves down with it.
    RichTextLabel* label = Label("あいうえおか。きくけこさ", {200, 400});
    const UiRect rect = UiSystem::RectOf(label->gameObject(), *canvas);
    const TextLayout& layout = label->Layout(rect.size());
    ASSERT_GE(layout.lines().size(), 2u);
    EXPECT_EQ(layout.lines()[0].glyphCount, 5u);
    EXPECT_EQ(layout.glyphs()[layout.lines()[1].firstGlyph].codePoint, U'か');
    // English wraps at spaces.
    RichTextLabel* english = Label("one two three four five six", {200, 400});
    // Both labels are 200 x 400, so the first one's rect size serves here too.
    const TextLayout& el = english->Layout(rect.size());
    ASSERT_GE(el.lines().size(), 2u);
    for (const LaidLine& line : el.lines()) {
        EXPECT_LE(line.width, 200.0f);
        EXPECT_NE(el.glyphs()[line.firstGlyph].codePoint, U' ');
    }
}

TEST_F(TextLayoutTest, MarkupTable) {
    struct Case {
        const char* markup;
        const char* plain;  // the text drawn
        size_t links;
    };
    // A recognised tag disappears from the text, while one that is unknown, unclosed, unmatched or
    // has a bad value stays as typed. After a rejected opening tag its closing tag stays as well,
    // as the bad colour case shows. Link values work with and without quotes.
    const Case cases[] = {
        {"<b>bold</b> <color=#2F6FEB>blue</color> <size=20>small</size>", "bold blue small", 0},
        {"<link=\"https://x.example\">a</link><link=https://y.example>b</link>", "ab", 2},
        {"a <unknown> b", "a <unknown> b", 0},
        {"unclosed <b tag", "unclosed <b tag", 0},
        {"</b>stray close", "</b>stray close", 0},
        {"<color=#zzzzzz>bad colour</color>", "<color=#zzzzzz>bad colour</color>", 0},
        {"line<br>break", "line\nbreak", 0},
        {"3 < 4 > 2", "3 < 4 > 2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        StyledText out;
        ParseStyledText(c.markup, TextStyle{}, true, out);
        std::u32string expected;
        DecodeUtf8(c.plain, expected);
        EXPECT_EQ(out.codePoints, expected);
        EXPECT_EQ(out.links.size(), c.links);
    }
    StyledText styled;
    // The tags overlap instead of nesting, so each letter gets its own span: a is bold, b bold and
    // coloured, c coloured only, d plain.
    ParseStyledText("<b>a<color=#FF0000>b</b>c</color>d", TextStyle{}, true, styled);
    ASSERT_EQ(styled.spans.size(), 4u);
    EXPECT_EQ(styled.spans[0].style.fontStyle, FontStyle::Bold);
    EXPECT_TRUE(styled.spans[1].style.ownColor);
    EXPECT_EQ(styled.spans[1].style.fontStyle, FontStyle::Bold);
    EXPECT_EQ(styled.spans[2].style.fontStyle, FontStyle::Regular);  // </b> ends bold, the colour stays
    EXPECT_TRUE(styled.spans[2].style.ownColor);
    EXPECT_FALSE(styled.spans[3].style.ownColor);
}

TEST_F(TextLayoutTest, BrokenUtf8BecomesReplacementCharacters) {
    std::u32string out;
    // The byte ff can never start a sequence. c3 expects a continuation byte, but '(' is none, so
    // c3 alone is replaced and '(' is kept. The last three bytes are a valid あ.
    DecodeUtf8("a\xff\xc3(b\xe3\x81\x82", out);
    EXPECT_EQ(out, U"a\uFFFD\uFFFD(bあ");
    // Both bytes are replaced one by one. The result holds nothing of the previous call, so the
    // decoder starts its output afresh.
    DecodeUtf8("\xc0\xaf", out);  // overlong
    EXPECT_EQ(out, U"\uFFFD\uFFFD");
}

TEST_F(TextLayoutTest, AMissingFontIsOneErrorLineAndNoText) {
    GameObject* go = Element("Label", {360, 640}, {400, 100});
    auto* label = go->AddComponent<TextLabel>();
    label->SetFont("Fonts/NoSuchFont.ttf");
    label->SetText("hello");
    EXPECT_TRUE(label->Layout({400, 100}).glyphs().empty());
    auto* other = Element("Other", {360, 400}, {400, 100})->AddComponent<TextLabel>();
    other->SetFont("Fonts/NoSuchFont.ttf");
    other->SetText("again");
    EXPECT_TRUE(other->Layout({400, 100}).glyphs().empty());
    // Two labels asked for the same missing font, yet the failure is logged once.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr("[Font] cannot read 'Fonts/NoSuchFont.ttf'"));
}

TEST_F(TextLayoutTest, ALayoutIsRebuiltOnlyWhenSomethingChanged) {
    RichTextLabel* label = Label("あいう", {300, 100});
    label->Layout({300, 100});
    label->Layout({300, 100});
    EXPECT_EQ(label->layoutBuilds(), 1u);
    label->SetText("あいう");  // the same text
    label->Layout({300, 100});
    EXPECT_EQ(label->layoutBuilds(), 1u);
    label->SetText("えお");
    label->Layout({300, 100});
    // The new text made the second build; one pixel more in width makes the third, since the
    // layout also depends on the box size.
    label->Layout({301, 100});
    EXPECT_EQ(label->layoutBuilds(), 3u);
}

}  // namespace
