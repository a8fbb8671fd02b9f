#pragma once
// Registration of the framework's behaviours for scene data; the app calls it once, next to the
// engine's and the game's registration functions.
//
//   "SceneManager"  no fields
//   "SoundManager"  "_BgmResourcePath", "_SeResourcePath": the folders of the music and effect
//                   addresses (e.g. "Sounds/BGM", "Sounds/SE")

namespace engine {
class ComponentRegistry;
}

namespace TavikLib {

void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

}  // namespace TavikLib
