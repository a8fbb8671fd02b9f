/*
 * Binds the component names and field keys used in data to C++ types and member pointers. The
 * classes name this function as a friend so that it can reach their private members. The strings
 * are the link to the data: renaming a C++ member is harmless, but changing a string breaks the
 * data that uses it.
 */
#include "framework/FrameworkComponents.h"

#include "engine/camera/Camera.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/RenderComponents.h"
#include "framework/AddFloating.h"
#include "framework/AddRotation.h"
#include "framework/Billboard.h"
#include "framework/CollisionEventTrigger.h"
#include "framework/EffectManager.h"
#include "framework/EffectResource.h"
#include "framework/MaterialUVScroll.h"
#include "framework/PointerEventTrigger.h"
#include "framework/SceneManager.h"
#include "framework/SoundManager.h"
#include "framework/TouchPointerLink.h"

namespace TavikLib {

void RegisterFrameworkComponents(engine::ComponentRegistry& registry) {
    registry.Add<PointerEventTrigger>("PointerEventTrigger")
        .Field("_OnPointerDownEvent", &PointerEventTrigger::m_onPointerDownEvent)
        .Field("_OnPointerHoldEvent", &PointerEventTrigger::m_onPointerHoldEvent)
        .Field("_OnPointerUpEvent", &PointerEventTrigger::m_onPointerUpEvent);
    // No fields: its callbacks are filled by code at run time and are not read from data.
    registry.Add<CollisionEventTrigger>("CollisionEventTrigger");
    registry.Add<TouchPointerLink>("TouchPointerLink").Field("_Text", &TouchPointerLink::m_text);
    registry.Add<SceneManager>("SceneManager");
    registry.Add<SoundManager>("SoundManager")
        .Field("_BgmResourcePath", &SoundManager::m_bgmResourcePath)
        .Field("_SeResourcePath", &SoundManager::m_seResourcePath);

    registry.Add<EffectResource>("EffectResource").Field("_LifeTime", &EffectResource::m_lifeTime);
    // The list is bound as a plain member, so loaded entries do not pass through AddResource and
    // its check for taken names.
    registry.Add<EffectManager>("EffectManager")
        .Field("_RootEffect", &EffectManager::m_rootEffect)
        .Field("_EffectResources", &EffectManager::m_effectResources);

    // The check returns an empty string to accept a value and a message to refuse it: 2 passes,
    // while 0 gives "must be above zero, got 0.000000". Zero would make every leg of the endless
    // floating routine last no time. Height needs no check, as a negative one only swaps the up
    // and down legs.
    registry.Add<AddFloating>("AddFloating")
        .Field("_FloatingHeight", &AddFloating::m_floatingHeight)
        .Field("_FloatingDuration", &AddFloating::m_floatingDuration,
               [](float v) { return v > 0.0f ? std::string() : "must be above zero, got " + std::to_string(v); });
    registry.Add<AddRotation>("AddRotation").Field("_RotateAngleSpeed", &AddRotation::m_rotateAngleSpeed);
    // A camera left unset is valid: Update then uses the main camera.
    registry.Add<Billboard>("Billboard")
        .Field("_Camera", &Billboard::m_camera)
        .Field("_IsBillboardEnableX", &Billboard::m_isBillboardEnableX)
        .Field("_IsBillboardEnableY", &Billboard::m_isBillboardEnableY)
        .Field("_IsBillboardEnableZ", &Billboard::m_isBillboardEnableZ);
    registry.Add<MaterialUVScroll>("MaterialUVScroll")
        .Field("_TargetMaterial", &MaterialUVScroll::m_targetMaterial)
        .Field("_ScrollSpeedU", &MaterialUVScroll::m_scrollSpeedU)
        .Field("_ScrollSpeedV", &MaterialUVScroll::m_scrollSpeedV);
}

}  // namespace TavikLib
