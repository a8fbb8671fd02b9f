/*
 * Turns controller JSON into AnimatorController objects along two routes: a reader registered with
 * the asset loader, and a lookup by address for scene data. Both view the loaded bytes as text
 * without copying them and pass them to ReadAnimatorController, which parses first and builds
 * second, so a syntax error and a bad field come back through the same error string.
 */
#include "engine/anim/AnimatorControllerAsset.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ReferencedAssets.h"
#include "engine/data/JsonText.h"

namespace engine {

std::shared_ptr<AnimatorController> ReadAnimatorController(std::string_view text, std::string& error,
                                                           std::string_view file) {
    nlohmann::json json;
    error = ParseJsonFile(text, json, "AnimatorController", file);
    // An empty string is the success signal here, so FromJson only ever sees text that parsed.
    if (!error.empty()) return nullptr;
    return AnimatorController::FromJson(json, &error);
}

void RegisterAnimatorControllerAssetType(AssetLoader& loader) {
    loader.RegisterType<AnimatorController>(
        "AnimatorController", [](std::vector<uint8_t>& bytes, const std::string& address, std::string& error) {
            const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return ReadAnimatorController(text, error, address);
        });
}

void RegisterAnimatorControllerAssetType() {
    RegisterAnimatorControllerAssetType(Assets::Loader());
}

std::shared_ptr<AnimatorController> ReferencedAnimatorController(const std::string& address, std::string& error) {
    return ReferencedAsset<AnimatorController>(
        address, error, [&address](std::vector<uint8_t>& bytes, std::string& why) {
            const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return ReadAnimatorController(text, why, address);
        });
}

}  // namespace engine
