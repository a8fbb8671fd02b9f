#pragma once
// Scene operations of the current world: load beside the others by name (asynchronously, at
// least one frame), unload (at least one frame), lookup, the active scene, and finding an
// active behaviour of a type among the loaded scenes.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <string>
#include <vector>

namespace engine {

class Scenes {
public:
    static void RegisterBuilder(std::string name, SceneBuilder builder) {
        World::Current()->RegisterSceneBuilder(std::move(name), std::move(builder));
    }
    // Starts loading; the scene is valid at once and loaded on a later frame. An unknown name
    // is refused with an error line and an invalid scene.
    static Scene LoadAdditive(const std::string& name) { return World::Current()->LoadScene(name); }
    // Starts unloading the first scene of that name; false (and an error line) if none.
    static bool Unload(const std::string& name) { return World::Current()->UnloadScene(name); }
    static Scene GetByName(const std::string& name) { return World::Current()->GetSceneByName(name); }
    static Scene GetActive() { return World::Current()->ActiveScene(); }
    static bool SetActive(Scene scene) { return World::Current()->SetActiveScene(scene); }
    static std::vector<Scene> All() { return World::Current()->Scenes(); }
    static bool AnyFailed() { return World::Current()->AnySceneFailed(); }

    // The first behaviour of type T on an active object of a loaded scene, depth first in scene
    // order; null if none.
    template <typename T>
    static T* FindActiveBehaviour() {
        World* w = World::Current();
        if (!w) return nullptr;
        for (Scene s : w->Scenes()) {
            for (GameObject* root : s.RootObjects())
                if (T* t = root->GetComponentInChildren<T>(false)) return t;
        }
        return nullptr;
    }
};

}  // namespace engine
