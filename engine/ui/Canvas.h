#pragma once
// Canvas: the root of a UI tree. It is drawn as a screen overlay or by a camera, in ascending
// `sortingOrder`, and scales a portrait reference resolution (720 x 1280 by default) to the
// screen: with `matchWidthOrHeight` 0 the width decides, with 1 the height, between them a
// blend (in log space). The canvas's own rectangle is the whole screen in reference pixels;
// its children lay out inside it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class Camera;
class ComponentRegistry;
void RegisterUiComponents(ComponentRegistry& registry);

enum class CanvasRenderMode : uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas final : public Behaviour {
public:
    Canvas() : Behaviour(FrameHooks::None) {}
    Canvas(const Canvas& other);
    ~Canvas() override;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;  // ScreenSpaceCamera: the camera that draws it
    int sortingOrder = 0;
    glm::vec2 referenceResolution{720.0f, 1280.0f};
    float matchWidthOrHeight = 0.0f;

    // Screen pixels per reference pixel for a screen of `screen` pixels.
    float ScaleFactor(const glm::vec2& screen) const;
    // The canvas's rectangle in reference pixels (origin bottom left).
    UiRect RootRect(const glm::vec2& screen) const;
    glm::vec2 ScreenToCanvas(const glm::vec2& screenPoint, const glm::vec2& screen) const {
        return screenPoint / ScaleFactor(screen);
    }
    // The camera to hand to FindIntersectingLink: none for an overlay.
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
