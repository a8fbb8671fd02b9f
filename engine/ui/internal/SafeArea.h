#pragma once
// SafeArea: keeps its object's rectangle on the screen's safe area (Screen::safeAreaMin/Max):
// the anchors become the safe area's fractions of the screen, with no offsets, each frame and
// when it is switched on. Put it on a full-screen child of a screen-space canvas and the HUD
// under it, so nothing stands under a phone's notch.

#include "engine/core/Behaviour.h"

namespace engine {

class SafeArea final : public Behaviour {
public:
    SafeArea() = default;

    void Update() override { Fit(); }

    std::unique_ptr<Component> Clone() const override { return CloneAs<SafeArea>(); }

protected:
    void OnEnable() override { Fit(); }

private:
    void Fit();
};

}  // namespace engine
