#include "engine/anim/AnimatorControllerAsset.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ReferencedAssets.h"
#include "engine/data/JsonText.h"

namespace engine {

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
    return ReferencedAsset<AnimatorController>(address, error, [](std::vector<uint8_t>& bytes, std::string& why) {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return ReadAnimatorController(text, why);
    });
}

}  // namespace engine
