#pragma once
// SceneConfig: a scene configuration, a key name and its layer scenes, loaded side by side and
// switched together by the SceneManager. The first layer is the parent layer: it becomes the
// active scene and its controller is the configuration's main controller.

#include <string>
#include <vector>

namespace TavikLib {

class SceneConfig {
public:
    // One layer with the key's own name.
    explicit SceneConfig(std::string sceneKeyName);
    // The layers in order; the list should hold at least one name.
    SceneConfig(std::string sceneKeyName, std::vector<std::string> sceneLayerNameList);

    // Layer 0; "" for a configuration without layers.
    const std::string& ParentSceneName() const;
    // Some layer is named exactly `sceneName` (case-sensitive).
    bool IsExistScene(const std::string& sceneName) const;

    std::string sceneKeyName;
    std::vector<std::string> sceneLayerNameList;
};

}  // namespace TavikLib
