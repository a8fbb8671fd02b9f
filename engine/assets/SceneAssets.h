#pragma once
// Scene data through the asset catalogue: scenes load by name from "Scenes/<Name>.scene" and
// object templates (.prefab) load by address as AssetHandle<GameObject>, both read by the
// scene-data reader.
//
//   InstallSceneAssets(world, registry);            // once, after the catalogue root is set
//   Scenes::LoadAdditive("MainGame");               // reads Scenes/MainGame.scene
//   auto map = Assets::LoadAsync<GameObject>("Map/Map_0.prefab");
//   ... GameObject::Instantiate(*map.Result(), parent);
//
// A loaded template is a detached object (it never wakes) shared by the handles of its address.
// Templates that scene data references ({"asset": "Prefabs/Cup.prefab"}) are read at once, on
// the main thread, and kept by the world's catalogue until the world ends; a template that
// refers back to itself is refused with an error line.

#include <string>

namespace engine {

class ComponentRegistry;
class GameObject;
class World;

// The registry must outlive the world.
void InstallSceneAssets(World& world, const ComponentRegistry& registry);

// The template at `address` as scene data references it: read now on first use and kept by the
// world's catalogue; null (with an error line) when there is none or InstallSceneAssets has not
// run. A resolver for readers of scene data made in code.
GameObject* ResolveReferencedTemplate(World& world, const std::string& address);

}  // namespace engine
