#pragma once
// TextTagReplace: replaces tags such as "<VIEW_APP_NAME>" in texts. Tags are replaced in the
// order they were added (exact, case-sensitive), every occurrence; the result of one tag is
// the input of the next.

#include "engine/ui/TextLabel.h"

#include <string>
#include <utility>
#include <vector>

namespace Game {

class TextTagReplace {
public:
    // Adds one tag; a tag that is empty or already added is refused with a warning.
    void AddReplaceTag(const std::string& tag, const std::string& replaceText);
    std::string Replace(const std::string& text) const;
    // Sets the label's text (plain or rich) to the replaced text. The label may be drawn in the
    // UI or in the 3D scene (on a world space canvas): a label is one type wherever it is drawn.
    void Replace(engine::TextLabel& label) const;

    const std::vector<std::pair<std::string, std::string>>& replaceTagMap() const { return m_replaceTagMap; }

private:
    std::vector<std::pair<std::string, std::string>> m_replaceTagMap;
};

}  // namespace Game
