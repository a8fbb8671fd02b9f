#pragma once
// Registration of the framework's behaviours for scene data; the app calls it once, next to the
// engine's and the game's registration functions.
//
//   "SceneManager"  no fields
//   "SoundManager"  "_BgmResourcePath", "_SeResourcePath": the folders of the music and effect
//                   addresses (e.g. "Sounds/BGM", "Sounds/SE")
//   "EffectManager"  "_RootEffect" (transform), "_EffectResources" (list of EffectResource)
//   "EffectResource" "_LifeTime" (seconds, negative: never destroyed)
//   "AddFloating"    "_FloatingHeight", "_FloatingDuration" (above zero)
//   "AddRotation"    "_RotateAngleSpeed" (degrees per second about x, y, z)
//   "Billboard"      "_Camera", "_IsBillboardEnableX", "_IsBillboardEnableY", "_IsBillboardEnableZ"
//   "MaterialUVScroll" "_TargetMaterial" (a material), "_ScrollSpeedU", "_ScrollSpeedV"

namespace engine {
class ComponentRegistry;
}

namespace TavikLib {

void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

}  // namespace TavikLib
