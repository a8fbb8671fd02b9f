// A template: an object template (.prefab) is loaded by address, then instantiated three times
// under a parent. Run: example_template [FRAMES]
#include "engine/assets/Assets.h"
#include "engine/assets/SceneAssets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "platform/headless/HeadlessPlatform.h"

#include <cstdlib>

// A component that scene data can name, with one field.
class Popcorn : public engine::Behaviour {
public:
    int kernels = 0;
};

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 10;
    engine::ComponentRegistry registry;
    engine::RegisterEngineComponents(registry);
    registry.Add<Popcorn>("Popcorn").Field("_Kernels", &Popcorn::kernels);
    platform::HeadlessPlatform headless({.workerThreads = 0});  // tasks run at once: the same run every time
    engine::World world(headless.Ports());
    engine::Assets::SetRoot(EXAMPLE_ASSETS);
    engine::InstallSceneAssets(world, registry);

    engine::GameObject* tray = engine::GameObject::Create("Tray");
    auto cup = engine::Assets::LoadAsync<engine::GameObject>("Prefabs/Cup.prefab");
    cup.Completed([tray](const engine::AssetHandle<engine::GameObject>& done) {
        if (!done.Result()) return engine::Log::Error("[Tray] {0}: {1}", done.Address(), done.Error());
        for (int i = 0; i < 3; ++i) engine::GameObject::Instantiate(*done.Result(), tray);
    });
    for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60.0);

    int kernels = 0;
    for (const auto& child : tray->children()) kernels += child->GetComponent<Popcorn>()->kernels;
    engine::Log::Info("[Tray] {0} cups with {1} kernels", tray->children().size(), kernels);
    return kernels == 36 ? EXIT_SUCCESS : EXIT_FAILURE;
}
