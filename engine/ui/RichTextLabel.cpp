/*
 * Finds the link under a screen point by converting it to canvas coordinates, then to the label's
 * own rectangle, then to a glyph, whose span's style holds the link index. That index is what
 * LinkId accepts to look up the id in the same parsed text.
 */
#include "engine/ui/RichTextLabel.h"

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <optional>

namespace engine {

int RichTextLabel::FindIntersectingLink(const glm::vec2& screenPoint, const Camera* camera) {
    // Screen-space canvases cover the whole screen, so the camera matters in world space only.
    const Canvas* canvas = UiSystem::CanvasOf(gameObject());
    if (!canvas) return -1;
    if (canvas->IsWorldSpace() && !camera) camera = canvas->EventCamera();
    const std::optional<glm::vec2> point = canvas->ScreenToCanvas(screenPoint, Screen::size(), camera);
    if (!point) return -1;
    const UiRect rect = UiSystem::RectOf(gameObject(), *canvas);
    // The layout is queried relative to the rectangle's lower left corner.
    const glm::vec2 local = *point - rect.min;
    const TextLayout& layout = Layout(rect.size());
    const int glyph = layout.GlyphAt(local);
    if (glyph < 0) return -1;
    const StyledText& text = styled();
    const uint32_t span = layout.glyphs()[size_t(glyph)].span;
    if (span >= text.spans.size()) return -1;
    return text.spans[span].style.link;
}

const std::string& RichTextLabel::LinkId(int index) {
    // Static because the function returns a reference, which has to stay valid for an index such
    // as the -1 of a missed hit.
    static const std::string kNone;
    const StyledText& text = styled();
    if (index < 0 || size_t(index) >= text.links.size()) return kNone;
    return text.links[size_t(index)];
}

size_t RichTextLabel::linkCount() {
    return styled().links.size();
}

}  // namespace engine
