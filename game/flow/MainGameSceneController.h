#pragma once
// The scene controller of the "MainGame" scene: fades in and out with the screen fade and
// builds nothing yet.

#include "framework/SceneController.h"

namespace Game {

class MainGameSceneController : public TavikLib::SceneController {
public:
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<MainGameSceneController>(); }

protected:
    void OnInitialize() override;
    void OnBuild() override;
};

}  // namespace Game
