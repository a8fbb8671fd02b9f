#pragma once
// RichTextLabel: a text label whose text holds rich text tags (see RichText.h), links among
// them. FindIntersectingLink tells which link lies under a screen point.

#include "engine/ui/TextLabel.h"

#include <string>

namespace engine {

class Camera;

class RichTextLabel final : public TextLabel {
public:
    bool IsRich() const override { return true; }

    // The index of the link under `screenPoint` (screen pixels, origin bottom left) for a label
    // drawn by `camera` (null for a screen overlay canvas; on a world space canvas null means
    // its event camera), or -1: a point between lines, past the end of a line, outside the label
    // or off a world space canvas's plane finds none.
    int FindIntersectingLink(const glm::vec2& screenPoint, const Camera* camera);
    // The id of link `index` ("" when out of range).
    const std::string& LinkId(int index);
    size_t linkCount();

    std::unique_ptr<Component> Clone() const override { return CloneAs<RichTextLabel>(); }
};

}  // namespace engine
