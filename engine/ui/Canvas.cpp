#include "engine/ui/Canvas.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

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

float Canvas::ScaleFactor(const glm::vec2& screen) const {
    const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
    const float match = std::isfinite(matchWidthOrHeight) ? glm::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    const float logW = std::log2(std::max(screen.x, 1.0f) / ref.x);
    const float logH = std::log2(std::max(screen.y, 1.0f) / ref.y);
    return std::exp2(logW + (logH - logW) * match);
}

UiRect Canvas::RootRect(const glm::vec2& screen) const {
    return {glm::vec2(0.0f), screen / ScaleFactor(screen)};
}

const Camera* Canvas::EventCamera() const {
    return renderMode == CanvasRenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
}

void Canvas::OnEnable() {
    World* w = World::Current();
    if (!w) return;
    UiSystem& ui = w->GetSystem<UiSystem>();
    w->GetSystem<UiRenderSystem>();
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
