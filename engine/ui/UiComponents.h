#pragma once
// Scene-data registration of the UI components:
//   "Image":         color [r, g, b, a] (0..1), sprite (asset address), raycastTarget (bool)
//   "RectTransform": anchorMin, anchorMax, offsetMin, offsetMax ([x, y])
// The app calls it with the other registration functions.

namespace engine {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
