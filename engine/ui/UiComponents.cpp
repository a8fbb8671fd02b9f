/*
 * Binds the UI component classes to the names used in scene data. One function gives the registry
 * the enum spellings, then a type name for each component with its named fields as member
 * pointers, and last the methods that can be called by name. The check functions above it go with
 * the numeric fields that have a limited range: they return an empty string for a good value, else
 * the text of the complaint.
 */
#include "engine/ui/UiComponents.h"

#include "engine/camera/Camera.h"
#include "engine/core/Methods.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/internal/SafeArea.h"

#include <cmath>
#include <string>

namespace engine {
namespace {

// Both ends are accepted. NaN fails the comparisons, so it gets the message too.
// Canvas::matchWidthOrHeight shares this check because it has the same 0 to 1 range.
std::string CheckAlpha(float a) {
    return a >= 0.0f && a <= 1.0f ? "" : "must be between 0 and 1";
}
std::string CheckFontSize(int s) {
    return s >= 1 && s <= 512 ? "" : "must be between 1 and 512";
}
// The lower end is open and the upper end closed: 0 is refused, 0.01 and 10 pass.
std::string CheckSpacing(float f) {
    return f > 0.0f && f <= 10.0f ? "" : "must be above 0 and at most 10";
}
std::string CheckRadius(float r) {
    return r >= 0.0f ? "" : "must not be negative";
}
// Both components must pass: [1920, 0] is refused although its width is fine.
std::string CheckResolution(glm::vec2 r) {
    return r.x >= 1.0f && r.y >= 1.0f ? "" : "must be at least [1, 1]";
}

}  // namespace

// The strings are the scene format, so a member can be renamed freely, but a changed string no
// longer matches existing scene data. Several fields are private members, reached through friend
// declarations such as the one in Toggle; a new private field needs its class to befriend this
// function.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.AddEnum<CanvasRenderMode>({{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                        {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera},
                                        {"WorldSpace", CanvasRenderMode::WorldSpace}});
    registry.AddEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                  {"UpperCenter", TextAnchor::UpperCenter},
                                  {"UpperRight", TextAnchor::UpperRight},
                                  {"MiddleLeft", TextAnchor::MiddleLeft},
                                  {"MiddleCenter", TextAnchor::MiddleCenter},
                                  {"MiddleRight", TextAnchor::MiddleRight},
                                  {"LowerLeft", TextAnchor::LowerLeft},
                                  {"LowerCenter", TextAnchor::LowerCenter},
                                  {"LowerRight", TextAnchor::LowerRight}});

    registry.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);
    registry.Add<SafeArea>("SafeArea");
    registry.Add<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution, CheckResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, CheckAlpha);
    registry.Add<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::m_alpha, CheckAlpha)
        .Field("interactable", &CanvasGroup::m_interactable)
        .Field("blocksRaycasts", &CanvasGroup::m_blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::m_ignoreParentGroups);
    registry.Add<EventSystem>("EventSystem");

    // The colour and raycast flag are members of Graphic, so their pointers name that class, and
    // the list is repeated for TextLabel.
    registry.Add<Image>("Image")
        .Field("color", &Graphic::m_color)
        .Field("sprite", &Image::m_sprite)
        .Field("raycastTarget", &Graphic::m_raycastTarget)
        .Field("cornerRadius", &Image::m_cornerRadius, CheckRadius);
    registry.Add<TextLabel>("TextLabel")
        .Field("color", &Graphic::m_color)
        .Field("raycastTarget", &Graphic::m_raycastTarget)
        .Field("text", &TextLabel::m_text)
        .Field("font", &TextLabel::m_font)
        .Field("fontSize", &TextLabel::m_fontSize, CheckFontSize)
        .Field("alignment", &TextLabel::m_alignment)
        .Field("wrap", &TextLabel::m_wrap)
        .Field("lineSpacing", &TextLabel::m_lineSpacing, CheckSpacing);
    // Adds no fields of its own and names TextLabel as its base, so the text fields are listed in
    // one place.
    registry.Add<RichTextLabel>("RichTextLabel").Base<TextLabel>();

    registry.Add<Button>("Button")
        .Field("interactable", &Selectable::m_interactable)
        .Field("targetGraphic", &Selectable::m_targetGraphic)
        .Field("normalColor", &Selectable::m_normalColor)
        .Field("pressedColor", &Selectable::m_pressedColor)
        .Field("disabledColor", &Selectable::m_disabledColor)
        .Field("onClick", &Button::onClick);
    // isOn is bound to the member itself: a value stored through this pointer does not pass
    // through SetIsOn, so that store runs neither the listeners nor ShowState.
    registry.Add<Toggle>("Toggle")
        .Field("interactable", &Selectable::m_interactable)
        .Field("targetGraphic", &Selectable::m_targetGraphic)
        .Field("normalColor", &Selectable::m_normalColor)
        .Field("pressedColor", &Selectable::m_pressedColor)
        .Field("disabledColor", &Selectable::m_disabledColor)
        .Field("isOn", &Toggle::m_isOn)
        .Field("graphic", &Toggle::m_graphic)
        .Field("onValueChanged", &Toggle::onValueChanged);

    // Callable by name from scene-data events and delayed calls.
    Methods::Register<Button>("Press", &Button::Press);
    // Unlike the isOn field, a call by this name goes through the setter and so runs the listeners
    // when the state changes.
    Methods::Register<Toggle>("SetIsOn", &Toggle::SetIsOn);
    Methods::Register<Selectable>("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace engine
