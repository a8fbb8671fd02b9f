#pragma once
// UiDrawList: the UI of one frame, ready for a render backend. Canvases come in drawing order
// (ascending sorting order; equal orders in the order they were enabled); inside a canvas the
// items come in drawing order (parents before children, siblings in child order), so later
// items cover earlier ones.
//
// Coordinates are reference pixels of the canvas with the origin at its bottom left and +y up;
// a screen-space canvas maps to the screen as screen = canvas * scaleFactor (its size times the
// factor is the screen's size). World space canvases come in their own list, drawn in the 3D
// scene: a canvas point (x, y) is the world point canvasToWorld * (x, y, 0, 1). Colours are RGBA 0..1 with the UI
// groups' alpha already multiplied into the alpha; `groupAlpha` is that factor alone.
//
// Text comes as runs of glyphs of one face, size, style and colour: each glyph is a code point
// and its pen position on the baseline. The backend rasterises glyphs with the same font
// library (platform/text), at `pixelSize` times the scale factor if it wants crisp text, and
// places them at the given positions; it never lays text out itself.
//
// The lists keep their memory from one frame to the next: an unchanged UI allocates nothing.

#include "engine/ports/FontBackend.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Camera;

struct UiGlyph {
    char32_t codePoint = 0;
    glm::vec2 pen{0.0f};  // on the baseline, canvas reference pixels
};

enum class UiDrawKind : uint8_t { Image, Text };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    UiRect rect;            // the element's rectangle (text: its layout box)
    glm::vec4 color{1.0f};  // group alpha multiplied in
    float groupAlpha = 1.0f;
    // Image
    const std::string* sprite = nullptr;  // asset address; null or empty: plain colour
    float cornerRadius = 0.0f;
    // Text
    FontFaceId face = kNoFontFace;
    const std::string* fontAddress = nullptr;
    int pixelSize = 0;
    FontStyle style = FontStyle::Regular;
    bool underline = false;
    float underlineY = 0.0f;  // canvas y of the underline
    uint32_t firstGlyph = 0;  // into UiDrawList::glyphs
    uint32_t glyphCount = 0;
};

struct UiCanvasDraw {
    int sortingOrder = 0;
    float scaleFactor = 1.0f;
    glm::vec2 size{0.0f};            // reference pixels
    const Camera* camera = nullptr;  // null: drawn as a screen overlay (or in the 3D scene)
    glm::mat4 canvasToWorld{1.0f};   // world space canvases
    uint32_t firstItem = 0;          // into UiDrawList::items
    uint32_t itemCount = 0;
};

struct UiDrawList {
    std::vector<UiCanvasDraw> canvases;       // screen space, over the 3D scene
    std::vector<UiCanvasDraw> worldCanvases;  // in the 3D scene, in drawing order
    std::vector<UiDrawItem> items;            // of both lists
    std::vector<UiGlyph> glyphs;

    void Clear() {
        canvases.clear();
        worldCanvases.clear();
        items.clear();
        glyphs.clear();
    }
};

}  // namespace engine
