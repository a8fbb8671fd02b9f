#pragma once
// Scene data of the gameplay behaviours (called by RegisterGameComponents):
//
//   "Player"       "_Sensitivity", "xLimit", "s_capDistance", "_CameraControlScript",
//                  "_HandObjectList" (3 templates), "_FlypanObject" (template)
//   "Cap", "CapDebug"  "_PlayerScript", "_Popcorn", "s_scaleSize", "s_scaleSpeed" (x above 0),
//                  "_CameraControlScript"
//   "Popcorn"      "_PopcornObjectList", "_FlavorObjectList", "_FirePopcornObjectList",
//                  "_CapPopcornobjectList" (templates), "_CornEffectObject", "_CornEffectNum"
//                  (1 or more), "_PopcornScale", "_PopcornScaleSpeed" (x above 0),
//                  "_PopcornEffectDelayRange", "_PopcornEffectHeightRange" (2 numbers each),
//                  "_PopcornEffectStateNum"
//   "Flavor"       "flavorType"
//   "CornShower"   no fields
//   "CameraObject" "_path", "_cart", "_camera"
//   "CameraControl" "cameraIndex", "_CameraObjectList"
//   "GoalAnimation" "_Player"

namespace engine {
class ComponentRegistry;
}

namespace Game {

void RegisterPlayComponents(engine::ComponentRegistry& registry);

}  // namespace Game
