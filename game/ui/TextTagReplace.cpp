/*
 * Holds tag and text pairs in a list and rebuilds the text once for each pair, so adding and
 * replacing both walk the list from its start.
 */
#include "game/ui/TextTagReplace.h"

#include "engine/core/Log.h"

namespace Game {

void TextTagReplace::AddReplaceTag(const std::string& tag, const std::string& replaceText) {
    // An empty tag would be found at the same position again and again, and the loop in Replace
    // would not end.
    if (tag.empty()) {
        engine::Log::Warn("[TextTagReplace] an empty tag cannot be replaced");
        return;
    }
    for (const auto& entry : m_replaceTagMap) {
        if (entry.first == tag) {
            engine::Log::Warn("[TextTagReplace] tag added twice: {0}", tag);
            return;
        }
    }
    m_replaceTagMap.emplace_back(tag, replaceText);
}

std::string TextTagReplace::Replace(const std::string& text) const {
    std::string result = text;
    for (const auto& [tag, replacement] : m_replaceTagMap) {
        std::string out;
        size_t from = 0;
        for (size_t at = result.find(tag); at != std::string::npos; at = result.find(tag, from)) {
            out.append(result, from, at - from);
            out += replacement;
            // The search goes on behind the match in the old string, so inserted text is not
            // searched for the same tag: "A" replaced by "AA" turns "A-A" into "AA-AA".
            from = at + tag.size();
        }
        out.append(result, from, std::string::npos);
        result = std::move(out);
    }
    return result;
}

void TextTagReplace::Replace(engine::TextLabel& label) const {
    label.SetText(Replace(label.text()));
}

}  // namespace Game
