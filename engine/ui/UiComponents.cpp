#include "engine/ui/UiComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Add<Image>("Image")
        .Field("color", &Graphic::m_color)
        .Field("sprite", &Image::m_sprite)
        .Field("raycastTarget", &Graphic::m_raycastTarget);
    registry.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("offsetMin", &RectTransform::offsetMin)
        .Field("offsetMax", &RectTransform::offsetMax);
}

}  // namespace engine
