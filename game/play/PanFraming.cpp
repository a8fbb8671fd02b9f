/*
 * Projects world boxes of meshes to pixel boxes and tests those against the safe area. FramePan
 * asks ScreenBox for the pan first, since without that box there is nothing to judge, then for the
 * hand and cups, and joins the answers into one flag. No state is kept between calls.
 */
#include "game/play/PanFraming.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/play/Cap.h"
#include "game/play/Player.h"

#include <glm/glm.hpp>

#include <vector>

namespace Game {
namespace {

// Touching edges count as inside.
bool Inside(const engine::UiRect& inner, const engine::UiRect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

void Grow(std::optional<engine::UiRect>& box, const engine::UiRect& add) {
    if (!box) {
        box = add;
        return;
    }
    box->min = glm::min(box->min, add.min);
    box->max = glm::max(box->max, add.max);
}

}  // namespace

std::optional<engine::UiRect> ScreenBox(const engine::GameObject& object, const engine::Camera& camera,
                                        glm::vec2 screen) {
    if (!object.activeInHierarchy()) return std::nullopt;
    // The height divides here, so screen.y must be above zero.
    const glm::mat4 viewProjection = camera.ProjectionMatrix(screen.x / screen.y) * camera.ViewMatrix();
    const std::vector<engine::MeshRenderer*> renderers = object.GetComponentsInChildren<engine::MeshRenderer>();
    std::optional<engine::UiRect> box;
    for (const engine::MeshRenderer* r : renderers) {
        if (!r->enabled()) continue;
        const engine::Bounds b = r->bounds();
        if (b.IsEmpty()) continue;
        // Each bit of the counter picks minimum or maximum on one axis: corner 5 (binary 101) is
        // max x, min y, max z.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                              (corner & 4) ? b.max.z : b.min.z);
            const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
            // At or behind the camera plane the division by w would blow up or mirror the point.
            // One such corner voids the whole box, because a box of the remaining corners would be
            // too small.
            if (clip.w <= 1e-4f) return std::nullopt;
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            // From -1..1 to pixels: an x of 0.5 on a screen 1000 wide becomes 0.75 * 1000 = 750.
            const glm::vec2 at = (ndc * 0.5f + 0.5f) * screen;
            Grow(box, engine::UiRect{at, at});
        }
    }
    return box;
}

PanFrame FramePan(const Player& player, const engine::Camera& camera, glm::vec2 screen,
                  const engine::UiRect& safeArea) {
    PanFrame frame;
    const auto& chain = player.CapList();
    const engine::GameObject* pan = chain.empty() ? nullptr : chain[0].Get();
    if (!pan) return frame;
    frame.panRect = ScreenBox(*pan, camera, screen);
    if (!frame.panRect) return frame;
    std::vector<const engine::GameObject*> parts{&player.gameObject()};  // the hand
    // Entry 0 is the pan, already measured. The limit of 3 includes the hand, so two cups fit;
    // skipped entries take no place, and the next cup in the chain is used instead.
    for (size_t i = 1; i < chain.size() && parts.size() < 3; ++i) {
        const engine::GameObject* cup = chain[i].Get();
        if (!cup || !cup->activeInHierarchy()) continue;
        if (const Cap* cap = cup->GetComponent<Cap>(); cap && cap->isGoal()) continue;
        parts.push_back(cup);
    }
    frame.onScreen = Inside(*frame.panRect, safeArea);
    for (const engine::GameObject* part : parts) {
        const std::optional<engine::UiRect> box = ScreenBox(*part, camera, screen);
        // Only the runner's own object may lack a box. A cup without one makes the flag false
        // below.
        if (part == &player.gameObject() && !box) continue;  // a runner without a hand
        frame.onScreen = frame.onScreen && box && Inside(*box, safeArea);
    }
    return frame;
}

}  // namespace Game
