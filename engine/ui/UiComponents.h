#pragma once
// Scene-data registration of the UI components:
//   "Canvas":        renderMode ("ScreenSpaceOverlay" | "ScreenSpaceCamera"), worldCamera (ref),
//                    sortingOrder, referenceResolution [w, h], matchWidthOrHeight (0..1)
//   "CanvasGroup":   alpha, interactable, blocksRaycasts, ignoreParentGroups
//   "RectTransform": anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot ([x, y])
//   "Image":         color [r, g, b, a] (0..1) or "#RRGGBB", sprite (asset address),
//                    raycastTarget (bool), cornerRadius
//   "TextLabel", "RichTextLabel": color, raycastTarget, text, font (asset address), fontSize,
//                    alignment ("UpperLeft" ... "LowerRight"), wrap, lineSpacing
//   "Button":        interactable, targetGraphic (ref), normalColor, pressedColor,
//                    disabledColor, onClick (event)
//   "Toggle":        the Button fields but onClick, isOn, graphic (ref), onValueChanged (event)
//   "EventSystem":   no fields
// The app calls it with the other registration functions.

namespace engine {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
