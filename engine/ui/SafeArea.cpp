/*
 * Pins a rectangle to the screen's safe area by writing that area as anchor fractions.
 */
#include "engine/ui/internal/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::Fit() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const glm::vec2 screen = Screen::size();
    // On a screen 1000 wide with the safe area starting at 50, anchorMin.x becomes 0.05.
    rect->anchorMin = Screen::safeAreaMin() / screen;
    rect->anchorMax = Screen::safeAreaMax() / screen;
    rect->anchoredPosition = rect->sizeDelta = {0.0f, 0.0f};
}

}  // namespace engine
