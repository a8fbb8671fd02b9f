/*
 * Opens the link under a tap: the click only triggers the lookup, which uses the label's canvas
 * for its event camera.
 */
#include "framework/TouchPointerLink.h"

#include "engine/core/Log.h"
#include "engine/ports/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "framework/InputUtility.h"

namespace TavikLib {

void TouchPointerLink::Awake() {
    // Reported once here, since clicks without a label are ignored silently.
    if (!m_text) engine::Log::Warn("[TouchPointerLink] RichTextLabelの設定がありません");
}

void TouchPointerLink::OnPointerClick(const engine::PointerEvent&) {
    engine::RichTextLabel* label = m_text.Get();
    if (!label) return;
    const engine::Canvas* canvas = engine::UiSystem::CanvasOf(label->gameObject());
    if (!canvas) return;
    // The first touch, not the event's position, as the link lookup has always used.
    const glm::vec2 point = InputUtility::GetTouchPos(0);
    const int link = label->FindIntersectingLink(point, canvas->EventCamera());
    // Negative means no link was hit; 0 is a valid index.
    if (link < 0) return;
    engine::Device::OpenUrl(label->LinkId(link));
}

}  // namespace TavikLib
