#pragma once
// The scene controller of the "PrefabShow" scene, a preview scene whose content lies entirely in
// its scene data: it fades in at once, fades out with the screen fade and builds nothing.

#include "framework/SceneController.h"

namespace Game {

class PrefabShowSceneController : public TavikLib::SceneController {
public:
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<PrefabShowSceneController>(); }

protected:
    void OnInitialize() override;
    void OnBuild() override;
};

}  // namespace Game
