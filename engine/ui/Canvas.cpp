/*
 * Converts between screen pixels, canvas reference pixels and world space, and keeps the canvas
 * listed in the world's UiSystem while it is enabled. A screen-space canvas needs only
 * ScaleFactor; a world space one has a scale of 1 and goes through CanvasToWorld, which
 * ScreenToCanvas inverts to bring the pointer ray onto the panel. m_listed records whether the
 * system holds this canvas, and both OnDisable and the destructor rely on it.
 */
#include "engine/ui/Canvas.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

// m_listed and the serial are deliberately not copied: a clone isn't in the system's list until
// its own OnEnable.
Canvas::Canvas(const Canvas& other)
    : Behaviour(other),
      renderMode(other.renderMode),
      worldCamera(other.worldCamera),
      sortingOrder(other.sortingOrder),
      referenceResolution(other.referenceResolution),
      matchWidthOrHeight(other.matchWidthOrHeight) {}

Canvas::~Canvas() {
    if (m_listed)
        if (World* w = World::Current())
            if (auto* ui = w->FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

namespace {

const RectTransform* OwnRect(const GameObject& object) {
    for (const auto& c : object.components())
        if (const auto* rect = dynamic_cast<const RectTransform*>(c.get())) return rect;
    return nullptr;
}

}  // namespace

float Canvas::ScaleFactor(const glm::vec2& screen) const {
    if (IsWorldSpace()) return 1.0f;
    // At least one pixel a side, so a zero or negative resolution can't break the division and
    // logarithm.
    const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
    const float match = std::isfinite(matchWidthOrHeight) ? glm::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    const float logW = std::log2(std::max(screen.x, 1.0f) / ref.x);
    const float logH = std::log2(std::max(screen.y, 1.0f) / ref.y);
    // With 720 x 1280 as reference, a 1440 x 1280 screen has ratios 2 and 1; a match of 0.5 gives
    // 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

UiRect Canvas::RootRect(const glm::vec2& screen) const {
    if (IsWorldSpace()) {
        const RectTransform* rect = OwnRect(gameObject());
        return {glm::vec2(0.0f), glm::max(rect ? rect->sizeDelta : referenceResolution, glm::vec2(0.0f))};
    }
    // A 1080 x 2400 screen matched by width has scale 1.5, so the root is 720 x 1600.
    return {glm::vec2(0.0f), screen / ScaleFactor(screen)};
}

glm::mat4 Canvas::CanvasToWorld() const {
    if (!IsWorldSpace()) return glm::mat4(1.0f);
    const RectTransform* rect = OwnRect(gameObject());
    const glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f);
    const glm::vec2 size = RootRect(glm::vec2(0.0f)).size();
    // Canvas points count from the bottom left but the object sits at the pivot: for 200 x 100 and
    // a centred pivot, canvas (0, 0) lands at local (-100, -50).
    return glm::translate(transform().localToWorldMatrix(), glm::vec3(-pivot * size, 0.0f));
}

std::optional<glm::vec2> Canvas::ScreenToCanvas(const glm::vec2& screenPoint, const glm::vec2& screen,
                                                const Camera* camera) const {
    if (!IsWorldSpace()) return screenPoint / ScaleFactor(screen);
    if (!camera) return std::nullopt;
    const glm::vec2 size = glm::max(screen, glm::vec2(1.0f));
    const glm::mat4 clipToWorld = glm::inverse(camera->ProjectionMatrix(size.x / size.y) * camera->ViewMatrix());
    const glm::vec2 ndc = screenPoint / size * 2.0f - 1.0f;
    // Two clip depths under the same pixel give two points on the pointer's ray; the divisions by
    // w below undo the perspective.
    const glm::vec4 nearH = clipToWorld * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 farH = clipToWorld * glm::vec4(ndc, 1.0f, 1.0f);
    // The ray in canvas space, where the canvas is the plane z = 0.
    const glm::mat4 worldToCanvas = glm::inverse(CanvasToWorld());
    const glm::vec3 from = glm::vec3(worldToCanvas * glm::vec4(glm::vec3(nearH) / nearH.w, 1.0f));
    const glm::vec3 to = glm::vec3(worldToCanvas * glm::vec4(glm::vec3(farH) / farH.w, 1.0f));
    const glm::vec3 dir = to - from;
    // Measured against the ray's length, so the test doesn't depend on canvas scale; the negated
    // form also turns away NaN.
    if (!(std::abs(dir.z) > 1e-6f * glm::length(dir))) return std::nullopt;
    const float t = -from.z / dir.z;
    // t is 0 at `from` and 1 at `to`. Values above 1 pass, and the point found may lie outside the
    // canvas rectangle.
    if (!(t >= 0.0f)) return std::nullopt;
    return glm::vec2(from + dir * t);
}

const Camera* Canvas::EventCamera() const {
    switch (renderMode) {
        case CanvasRenderMode::ScreenSpaceCamera:
            return worldCamera.Get();
        case CanvasRenderMode::WorldSpace:
            return worldCamera ? worldCamera.Get() : Camera::main();
        case CanvasRenderMode::ScreenSpaceOverlay:
            break;
    }
    return nullptr;
}

void Canvas::OnEnable() {
    World* w = World::Current();
    if (!w) return;
    UiSystem& ui = w->GetSystem<UiSystem>();
    w->GetSystem<UiRenderSystem>();
    // Each enabling takes a new serial, so switching a canvas off and on changes its place among
    // those of equal sortingOrder.
    m_enableSerial = ui.NextSerial();
    ui.AddCanvas(*this);
    m_listed = true;
}

void Canvas::OnDisable() {
    if (!m_listed) return;
    m_listed = false;
    if (World* w = World::Current())
        if (auto* ui = w->FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
