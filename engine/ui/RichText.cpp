/*
 * Scans markup from left to right, splits it into text runs and tags, and builds a StyledText of
 * code points, spans indexing them, and link ids. The Parser carries the current style: Tag
 * changes it and Text stamps it on what it appends, so the text before a tag has to be appended
 * before the tag is applied. Bold, underline, colour and size each keep a stack of earlier styles,
 * while a link is just an index in the current style. Tags still open at the end need no closing.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Takes six or eight hex digits after '#', bare or in matching quotes. Without alpha digits the
// fourth component stays 1, so "#FF8000" gives about (1, 0.502, 0, 1).
std::optional<glm::vec4> ParseHexColor(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    glm::vec4 c(1.0f);
    for (size_t k = 0; k * 2 + 1 < v.size(); ++k) {
        unsigned value = 0;
        const char* b = v.data() + 1 + k * 2;
        auto [p, ec] = std::from_chars(b, b + 2, value, 16);
        // from_chars also succeeds after a single digit, so the end check is what rejects a pair
        // such as "1G".
        if (ec != std::errc() || p != b + 2) return std::nullopt;
        c[int(k)] = float(value) / 255.0f;
    }
    return c;
}

std::optional<int> ParseSize(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    int size = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
    // The end check refuses trailing characters, as in "24px"; the range is the one Font clamps
    // sizes to.
    if (ec != std::errc() || p != v.data() + v.size() || size < 1 || size > 512) return std::nullopt;
    return size;
}

// Quoted ids may be empty or contain spaces; bare ones may not, and a stray quote makes them
// malformed.
std::optional<std::string> ParseLinkId(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return std::string(v.substr(1, v.size() - 2));
    if (v.empty() || v.find_first_of("\"' ") != std::string_view::npos) return std::nullopt;
    return std::string(v);
}

class Parser {
public:
    Parser(const TextStyle& base, StyledText& out) : m_out(out) { m_style = base; }

    void Text(std::string_view text) {
        m_decoded.clear();
        DecodeUtf8(text, m_decoded);
        if (m_decoded.empty()) return;
        const uint32_t begin = uint32_t(m_out.codePoints.size());
        m_out.codePoints += m_decoded;
        const uint32_t end = uint32_t(m_out.codePoints.size());
        // Extending the last span when the style is unchanged keeps a refused tag from splitting
        // its run: "a<x>b" ends as one span from 0 to 5.
        if (!m_out.spans.empty() && m_out.spans.back().end == begin && m_out.spans.back().style == m_style) {
            m_out.spans.back().end = end;
        } else {
            m_out.spans.push_back(TextSpan{begin, end, m_style});
        }
    }

    // Applies a tag ("b", "/color", "size=24", ...); false when it is not a known, well-formed tag.
    bool Tag(std::string_view tag) {
        if (tag == "b") return Push(m_bold, [](TextStyle& s) { s.fontStyle = FontStyle::Bold; });
        if (tag == "/b") return Pop(m_bold);
        if (tag == "u") return Push(m_underline, [](TextStyle& s) { s.underline = true; });
        if (tag == "/u") return Pop(m_underline);
        if (tag == "/color") return Pop(m_color);
        if (tag == "/size") return Pop(m_size);
        if (tag == "/link") {
            // With no link open the tag is refused, and ParseStyledText then keeps it as text.
            if (m_style.link < 0) return false;
            m_style.link = -1;
            return true;
        }
        if (tag == "br") {
            Text("\n");
            return true;
        }
        const size_t eq = tag.find('=');
        if (eq == std::string_view::npos) return false;
        const std::string_view name = tag.substr(0, eq);
        const std::string_view value = tag.substr(eq + 1);
        if (name == "color") {
            auto c = ParseHexColor(value);
            if (!c) return false;
            return Push(m_color, [&](TextStyle& s) {
                s.color = *c;
                s.ownColor = true;
            });
        }
        if (name == "size") {
            auto size = ParseSize(value);
            if (!size) return false;
            return Push(m_size, [&](TextStyle& s) { s.pixelSize = *size; });
        }
        if (name == "link") {
            auto id = ParseLinkId(value);
            if (!id) return false;
            // Each opening tag adds an entry, even for a repeated id, so the index identifies the
            // occurrence: the second link in a text gets index 1.
            m_out.links.push_back(std::move(*id));
            m_style.link = int(m_out.links.size()) - 1;
            return true;
        }
        return false;
    }

private:
    // One stack per tag kind holds the style before each open tag of that kind.
    using Stack = std::vector<TextStyle>;
    template <typename F>
    bool Push(Stack& stack, F&& apply) {
        stack.push_back(m_style);
        apply(m_style);
        return true;
    }
    // In "<b><u>x</b>y</u>" the "/b" restores only the font style, so y is regular but still
    // underlined. An empty stack means nothing of this kind is open, and the tag is refused.
    bool Pop(Stack& stack) {
        if (stack.empty()) return false;
        // Only the attribute of this kind goes back; others opened inside stay as they are.
        const TextStyle before = stack.back();
        stack.pop_back();
        if (&stack == &m_bold) m_style.fontStyle = before.fontStyle;
        if (&stack == &m_underline) m_style.underline = before.underline;
        if (&stack == &m_color) {
            m_style.color = before.color;
            m_style.ownColor = before.ownColor;
        }
        if (&stack == &m_size) m_style.pixelSize = before.pixelSize;
        return true;
    }

    StyledText& m_out;
    TextStyle m_style;
    Stack m_bold, m_underline, m_color, m_size;
    std::u32string m_decoded;
};

}  // namespace

void ParseStyledText(std::string_view markup, const TextStyle& base, bool rich, StyledText& out) {
    out.Clear();
    Parser parser(base, out);
    if (!rich) {
        parser.Text(markup);
        return;
    }
    size_t textStart = 0;
    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = markup.find('>', i + 1);
        // No '>' is left, so no later tag can close either; the final Text call emits the
        // remainder.
        if (close == std::string_view::npos) break;
        const std::string_view tag = markup.substr(i + 1, close - i - 1);
        // A '<' inside the tag means this '<' was plain text.
        if (tag.find('<') != std::string_view::npos) {
            // textStart stays put, so the skipped '<' joins the following run: in "a < b <b>c" the
            // text "a < b " is emitted once the real tag is found.
            ++i;
            continue;
        }
        parser.Text(markup.substr(textStart, i - textStart));
        if (parser.Tag(tag)) {
            textStart = close + 1;
        } else {
            textStart = i;  // kept as text
            parser.Text(markup.substr(textStart, close + 1 - textStart));
            textStart = close + 1;
        }
        i = close + 1;
    }
    // Emits what follows the last tag; an empty remainder adds no span, since Text returns early.
    parser.Text(markup.substr(textStart));
}

}  // namespace engine
