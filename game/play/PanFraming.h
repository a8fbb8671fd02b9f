#pragma once
// PanFraming: where the run's pan stands on the screen. The pan's box is what its meshes cover,
// projected through a camera for a screen size; the pan is "on screen" when the pan, the hand
// the runner holds it with and the first two cups of the chain (those still riding in it) lie
// fully inside the screen's safe area. Boxes are the projected corners of each mesh's world
// box, so they err on the large side.

#include "engine/ui/UiRect.h"

#include <glm/vec2.hpp>

#include <optional>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Game {

class Player;

struct PanFrame {
    std::optional<engine::UiRect> panRect;  // screen pixels, origin bottom left; none without a pan in view
    bool onScreen = false;
};

// The screen box of every active mesh in `object` and its children, seen by `camera` on a screen
// of `screen` pixels; none when nothing is drawn or a corner lies behind the camera.
std::optional<engine::UiRect> ScreenBox(const engine::GameObject& object, const engine::Camera& camera,
                                        glm::vec2 screen);

PanFrame FramePan(const Player& player, const engine::Camera& camera, glm::vec2 screen, const engine::UiRect& safeArea);

}  // namespace Game
