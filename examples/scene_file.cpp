// A scene file: "Scenes/Kitchen.scene" is read through the scene reader with our own component
// types registered: plain fields, a reference by path and a template by address.
// Run: example_scene_file [FRAMES]
#include "engine/assets/Assets.h"
#include "engine/assets/SceneAssets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "platform/headless/HeadlessPlatform.h"

#include <cstdlib>

class Popcorn : public engine::Behaviour {
public:
    int kernels = 0;
};

// Places `count` copies of a template under the object it targets, when it starts.
class Spawner : public engine::Behaviour {
public:
    engine::TemplateRef prefab;
    engine::Ref<engine::GameObject> target;
    int count = 0;

protected:
    void Start() override {
        if (!prefab || !target) return engine::Log::Error("[Spawner] nothing to spawn");
        for (int i = 0; i < count; ++i) engine::GameObject::Instantiate(*prefab.Get(), target.Get());
    }
};

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 10;
    engine::ComponentRegistry registry;
    engine::RegisterEngineComponents(registry);
    registry.Add<Popcorn>("Popcorn").Field("_Kernels", &Popcorn::kernels);
    registry.Add<Spawner>("Spawner")
        .Field("_Prefab", &Spawner::prefab)
        .Field("_Target", &Spawner::target)
        .Field("_Count", &Spawner::count);
    platform::HeadlessPlatform headless({.workerThreads = 0});  // tasks run at once: the same run every time
    engine::World world(headless.Ports());
    engine::Assets::SetRoot(EXAMPLE_ASSETS);
    engine::InstallSceneAssets(world, registry);

    engine::Scene kitchen = engine::Scenes::LoadAdditive("Kitchen");
    for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60.0);

    engine::GameObject* stove = kitchen.IsLoaded() ? kitchen.RootObjects()[0]->Find("Stove") : nullptr;
    const size_t cups = stove ? stove->children().size() : 0;
    engine::Log::Info("[Kitchen] {0} objects at the root, {1} cups on the stove", kitchen.RootObjects().size(), cups);
    return cups == 3 ? EXIT_SUCCESS : EXIT_FAILURE;
}
