#include "engine/anim/AnimatorControllerAsset.h"

#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/data/JsonText.h"

#include <unordered_map>

namespace engine {
namespace {

// Controllers that scene data named, kept with the world.
class ReferencedControllers final : public WorldSystem {
public:
    SystemPhase Phase() const override { return SystemPhase::Render; }
    int Order() const override { return 1002; }
    void Step(World&) override {}

    std::unordered_map<std::string, std::shared_ptr<AnimatorController>> controllers;
};

}  // namespace

std::shared_ptr<AnimatorController> ReadAnimatorController(std::string_view text, std::string& error) {
    nlohmann::json json;
    error = ParseJson(text, json);
    if (!error.empty()) return nullptr;
    return AnimatorController::FromJson(json, &error);
}

void RegisterAnimatorControllerAssetType(AssetLoader& loader) {
    loader.RegisterType<AnimatorController>(
        "AnimatorController", [](std::vector<uint8_t>& bytes, const std::string&, std::string& error) {
            const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return ReadAnimatorController(text, error);
        });
}

void RegisterAnimatorControllerAssetType() {
    RegisterAnimatorControllerAssetType(Assets::Loader());
}

std::shared_ptr<AnimatorController> ReferencedAnimatorController(const std::string& address, std::string& error) {
    World* world = World::Current();
    if (!world) {
        error = "no world to load it in";
        return nullptr;
    }
    auto& cache = world->GetSystem<ReferencedControllers>().controllers;
    if (auto it = cache.find(address); it != cache.end()) return it->second;
    std::vector<uint8_t> bytes;
    if (!world->GetSystem<AssetLoader>().ReadNow(address, bytes, error)) return nullptr;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::shared_ptr<AnimatorController> controller = ReadAnimatorController(text, error);
    if (controller) cache.emplace(address, controller);
    return controller;
}

}  // namespace engine
