/*
 * Keeps a key with its ordered layer names and looks names up by exact comparison.
 */
#include "framework/SceneConfig.h"

#include <algorithm>

namespace TavikLib {

SceneConfig::SceneConfig(std::string sceneKeyName) : sceneKeyName(std::move(sceneKeyName)) {
    // Reads the member through this->, since the parameter of the same name has already been moved
    // from.
    sceneLayerNameList.push_back(this->sceneKeyName);
}

SceneConfig::SceneConfig(std::string sceneKeyName, std::vector<std::string> sceneLayerNameList)
    : sceneKeyName(std::move(sceneKeyName)), sceneLayerNameList(std::move(sceneLayerNameList)) {}

const std::string& SceneConfig::ParentSceneName() const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return sceneLayerNameList.empty() ? none : sceneLayerNameList.front();
}

bool SceneConfig::IsExistScene(const std::string& sceneName) const {
    return std::find(sceneLayerNameList.begin(), sceneLayerNameList.end(), sceneName) != sceneLayerNameList.end();
}

}  // namespace TavikLib
