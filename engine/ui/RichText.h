#pragma once
// Rich text markup: turns a tagged text into a StyledText.
//
//   <b>bold</b>  <u>underlined</u>  <color=#2F6FEB>blue</color> (also #RRGGBBAA, quoted)
//   <size=24>smaller</size>  <link="https://example.com/terms">terms</link>  <br>
//
// Tags nest; a closing tag ends the innermost open tag of its kind. A tag that is not one of
// these, or is malformed, is kept as plain text. Links do not nest: a link opened inside a
// link ends the outer one.

#include "engine/ui/internal/TextLayout.h"

#include <string_view>

namespace engine {

// Parses `markup` with `base` as the style outside every tag. With `rich` false the text is
// taken as it stands (one span).
void ParseStyledText(std::string_view markup, const TextStyle& base, bool rich, StyledText& out);

}  // namespace engine
