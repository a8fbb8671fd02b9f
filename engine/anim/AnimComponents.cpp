/*
 * Connects the animation components to scene data. The registration function gives the registry
 * the names under which components, their fields and the position units appear in the data. The
 * codec turns a controller's address into a loaded, shared controller while a field is read.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/anim/DollyCart.h"
#include "engine/anim/SmoothPath.h"
#include "engine/data/JsonText.h"

namespace engine {

void FieldCodec<AnimatorControllerRef>::Read(AnimatorControllerRef& out, const nlohmann::json& j, FieldContext& ctx) {
    // Cleared first, so a null, an empty address or an error all leave the reference empty.
    // Address and controller are set together at the end, never one without the other.
    out = {};
    if (j.is_null()) return;
    if (!j.is_string()) {
        ctx.Error(std::string("expected the asset address of a controller, got ") + JsonKindName(j));
        return;
    }
    const std::string& address = j.get_ref<const std::string&>();
    if (address.empty()) return;
    std::string error;
    std::shared_ptr<AnimatorController> controller = ReferencedAnimatorController(address, error);
    if (!controller) {
        ctx.Error("controller " + detail::Quote(address) + ": " + error);
        return;
    }
    out.address = address;
    out.controller = std::move(controller);
}

// The strings are what scene data spells out, so renaming one breaks existing data, while the
// members behind them can be renamed freely.
void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.AddEnum<PositionUnits>({{"PathUnits", PositionUnits::PathUnits},
                                     {"Distance", PositionUnits::Distance},
                                     {"Normalized", PositionUnits::Normalized}});
    registry.Add<Animator>("Animator")
        .Field("controller", &Animator::m_controllerAsset)
        .Field("speed", &Animator::speed);
    registry.Add<SmoothPath>("SmoothPath")
        .Field("waypoints", &SmoothPath::m_waypoints)
        .Field("looped", &SmoothPath::m_looped);
    registry.Add<DollyCart>("DollyCart")
        .Field("path", &DollyCart::path)
        .Field("speed", &DollyCart::speed)
        .Field("position", &DollyCart::position)
        .Field("positionUnits", &DollyCart::positionUnits)
        .Field("turnWithPath", &DollyCart::turnWithPath);
}

}  // namespace engine
