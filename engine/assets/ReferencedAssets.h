#pragma once
// Assets that scene data names by address (animator controllers, audio clips): read at once,
// on the main thread, when the file that names them is read, shared per address and kept
// until the world ends.

#include "engine/assets/AssetLoader.h"
#include "engine/core/World.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// The per-world cache of one asset type.
template <typename T>
class ReferencedAssetCache final : public WorldService {
public:
    std::unordered_map<std::string, std::shared_ptr<T>> assets;
};

// The asset at `address`, read through the catalogue and turned into a T by
// `convert(bytes, error)` on first use; null with `error` set when it cannot be had.
template <typename T, typename Convert>
std::shared_ptr<T> ReferencedAsset(const std::string& address, std::string& error, Convert convert) {
    World* world = World::Current();
    if (!world) {
        error = "no world to load it in";
        return nullptr;
    }
    auto& cache = world->GetService<ReferencedAssetCache<T>>().assets;
    if (auto it = cache.find(address); it != cache.end()) return it->second;
    std::vector<uint8_t> bytes;
    if (!world->GetService<AssetLoader>().ReadNow(address, bytes, error)) return nullptr;
    std::shared_ptr<T> asset = convert(bytes, error);
    if (asset) cache.emplace(address, asset);
    return asset;
}

}  // namespace engine
