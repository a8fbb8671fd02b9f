#pragma once
// Registration of the engine's own component types for scene data. Each engine module with
// scene components adds its own function next to its code; the app calls them all.

namespace engine {

class ComponentRegistry;

// The core types: "Transform" (a reference target; every object has one, set by the object's
// "transform" key).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
