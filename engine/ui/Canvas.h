#pragma once
// Canvas: the root of a UI tree. It is drawn as a screen overlay or by a camera, in ascending
// `sortingOrder`, and scales a portrait reference resolution (720 x 1280 by default) to the
// screen: with `matchWidthOrHeight` 0 the width decides, with 1 the height, between them a
// blend (in log space). The canvas's own rectangle is the whole screen in reference pixels;
// its children lay out inside it.
//
// A WorldSpace canvas is a flat panel in the 3D scene instead: its rectangle is its object's
// RectTransform size (the reference resolution without one), in the object's local XY plane
// with the pivot at the object's position, so the object's world scale turns pixels into world
// units (a scale of 0.01 makes 100 px one unit). It is drawn in the 3D pass, under every
// screen-space canvas, and pointer points reach it by a ray from `worldCamera` (the main
// camera when unset) through its plane.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>

namespace engine {

class Camera;
class ComponentRegistry;
void RegisterUiComponents(ComponentRegistry& registry);

enum class CanvasRenderMode : uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Behaviour {
public:
    Canvas() : Behaviour(FrameHooks::None) {}
    Canvas(const Canvas& other);
    ~Canvas() override;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;  // ScreenSpaceCamera: the camera that draws it; WorldSpace: the event camera
    int sortingOrder = 0;
    glm::vec2 referenceResolution{720.0f, 1280.0f};
    float matchWidthOrHeight = 0.0f;

    bool IsWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
    // Screen pixels per reference pixel for a screen of `screen` pixels (1 in world space).
    float ScaleFactor(const glm::vec2& screen) const;
    // The canvas's rectangle in reference pixels (origin bottom left).
    UiRect RootRect(const glm::vec2& screen) const;
    // Canvas reference pixels to world space (world space canvases; identity otherwise).
    glm::mat4 CanvasToWorld() const;
    // The canvas point under `screenPoint` (screen pixels, origin bottom left). A world space
    // canvas casts a ray from `camera` and has none without a camera, when the ray runs along
    // its plane or when the plane lies behind the camera.
    std::optional<glm::vec2> ScreenToCanvas(const glm::vec2& screenPoint, const glm::vec2& screen,
                                            const Camera* camera) const;
    // The camera to hand to FindIntersectingLink: none for an overlay; for a world space canvas
    // `worldCamera`, else the main camera.
    const Camera* EventCamera() const;

    // Enabling order, to keep canvases of one sorting order in a stable order.
    uint64_t enableSerial() const { return m_enableSerial; }

    std::unique_ptr<Component> Clone() const override { return CloneAs<Canvas>(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t m_enableSerial = 0;
    bool m_listed = false;
};

}  // namespace engine
