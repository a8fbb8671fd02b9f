#pragma once
// Assets: the current world's asset loader, for callers that have no world at hand.
//
//   auto clip = Assets::LoadAsync<TextAsset>("Sound/BGM/Title.txt");
//   clip.Completed([](const AssetHandle<TextAsset>& h) { if (h.Status() == AssetStatus::Succeeded) ... });

#include "engine/assets/AssetLoader.h"
#include "engine/core/World.h"

#include <stdexcept>

namespace engine {

class Assets {
public:
    // The loader of the current world (made on first use).
    static AssetLoader& Loader() {
        World* w = World::Current();
        if (!w) throw std::logic_error("no current engine::World");
        return w->GetService<AssetLoader>();
    }
    static void SetRoot(std::filesystem::path root) { Loader().SetRoot(std::move(root)); }
    template <typename T>
    static void RegisterType(std::string name, AssetTypeFn<T> fn) {
        Loader().RegisterType<T>(std::move(name), std::move(fn));
    }
    template <typename T>
    static AssetHandle<T> LoadAsync(const std::string& address) {
        return Loader().LoadAsync<T>(address);
    }
};

}  // namespace engine
