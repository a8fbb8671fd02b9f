/*
 * Turns the loaded scenes into coloured line segments and keeps a short history of frame times for
 * an on-screen bar graph. CollectDebugLines looks up the live camera once, then sends each scene
 * root through Walk, which descends the hierarchy and hands what it finds to Box, Path and Camera.
 * These helpers only append, so emptying the vector between frames is up to the caller.
 * FrameTimeGraph stands apart: Add overwrites its oldest sample, and AppendQuads reads the ring
 * back oldest first.
 */
#include "app/skillet/tools/DebugDraw.h"

#include "engine/anim/SmoothPath.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace skillet {
namespace {

constexpr glm::vec4 kTrigger{1.0f, 0.55f, 0.1f, 1.0f};
constexpr glm::vec4 kSolid{0.2f, 0.9f, 0.3f, 1.0f};
constexpr glm::vec4 kPath{0.2f, 0.85f, 1.0f, 1.0f};
constexpr glm::vec4 kLiveCamera{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kCamera{0.6f, 0.6f, 0.6f, 1.0f};

// The box follows the world axes, since only two opposite corners are given. Corners 0 to 3 go
// round the lo.z face and 4 to 7 round the hi.z face in the same order, which the edge table
// relies on.
void Box(const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& color, std::vector<platform::DebugLine>& out) {
    const glm::vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                            {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges) out.push_back({c[e[0]], c[e[1]], color});
}

void Path(const engine::SmoothPath& path, std::vector<platform::DebugLine>& out) {
    const float end = path.MaxPosition(engine::PositionUnits::PathUnits);
    // Eight segments per path unit: an end of 3 gives 24, and an end of 100 is held at 512. The
    // lower limit of 2 keeps the division below valid for a path of length zero.
    const int samples = std::clamp(int(end * 8.0f), 2, 512);
    glm::vec3 previous = path.EvaluatePosition(0.0f);
    for (int i = 1; i <= samples; ++i) {
        const glm::vec3 p = path.EvaluatePosition(end * float(i) / float(samples));
        out.push_back({previous, p, kPath});
        previous = p;
    }
}

void Camera(const engine::VirtualCamera& camera, bool live, std::vector<platform::DebugLine>& out) {
    const engine::Transform& t = camera.transform();
    const glm::vec3 eye = t.position();
    const glm::quat r = t.rotation();
    const glm::vec3 forward = r * glm::vec3(0, 0, 1), right = r * glm::vec3(1, 0, 0), up = r * glm::vec3(0, 1, 0);
    const glm::vec4 color = live ? kLiveCamera : kCamera;
    const glm::vec3 centre = eye + forward * 1.5f;
    // Half extents of 0.5 and 0.9 give the 9:16 shape of the reference screen. The corners go
    // round the rectangle, so each joins the next and the modulo closes the loop.
    const glm::vec3 corners[4] = {centre + right * 0.5f + up * 0.9f, centre - right * 0.5f + up * 0.9f,
                                  centre - right * 0.5f - up * 0.9f, centre + right * 0.5f - up * 0.9f};
    for (int i = 0; i < 4; ++i) {
        out.push_back({eye, corners[i], color});
        out.push_back({corners[i], corners[(i + 1) % 4], color});
    }
}

void Walk(const engine::GameObject& object, const engine::VirtualCamera* live, std::vector<platform::DebugLine>& out) {
    // An inactive object ends the descent here, so its children are skipped with it.
    if (!object.activeInHierarchy()) return;
    for (const engine::Collider* collider : object.GetComponents<engine::Collider>()) {
        if (!collider->IsActiveAndEnabled()) continue;
        const auto box = collider->bounds();
        Box(box.min, box.max, collider->IsTrigger() ? kTrigger : kSolid, out);
    }
    if (const auto* path = object.GetComponent<engine::SmoothPath>()) Path(*path, out);
    if (const auto* camera = object.GetComponent<engine::VirtualCamera>(); camera && camera->IsActiveAndEnabled())
        Camera(*camera, camera == live, out);
    for (size_t i = 0; i < object.childCount(); ++i) Walk(*object.GetChild(i), live, out);
}

}  // namespace

void CollectDebugLines(std::vector<platform::DebugLine>& lines) {
    const engine::VirtualCamera* live = engine::VirtualCamera::FindLive();
    for (const engine::Scene& scene : engine::Scenes::All())
        for (const engine::GameObject* root : scene.RootObjects()) Walk(*root, live, lines);
}

void FrameTimeGraph::Add(std::chrono::nanoseconds frameTime) {
    m_ms[m_next] = float(std::chrono::duration<double, std::milli>(frameTime).count());
    // After the wrap m_next names the oldest sample, which is where AppendQuads starts reading.
    m_next = (m_next + 1) % kFrames;
}

void FrameTimeGraph::AppendQuads(std::vector<platform::UiQuad>& quads) const {
    // 40 ms fill the graph's height; a bar over a frame's budget is red.
    const float top = 1270.0f, height = 120.0f, width = 700.0f / float(kFrames), budget = 1000.0f / 60.0f;
    const float bottom = top - height;
    quads.push_back({{10.0f, bottom}, {710.0f, top}, {0, 0}, {1, 1}, {0.0f, 0.0f, 0.0f, 0.35f}});
    for (size_t i = 0; i < kFrames; ++i) {
        const float ms = m_ms[(m_next + i) % kFrames];
        // A 20 ms frame gives a bar of 60 pixels; frames of 40 ms or more stop at the full 120.
        const float h = std::min(ms / 40.0f, 1.0f) * height;
        const glm::vec4 color = ms > budget ? glm::vec4(0.95f, 0.3f, 0.25f, 0.9f) : glm::vec4(0.3f, 0.9f, 0.4f, 0.9f);
        const float x = 10.0f + float(i) * width;
        quads.push_back({{x, bottom}, {x + width * 0.8f, bottom + h}, {0, 0}, {1, 1}, color});
    }
    // 16.67 ms of 40 is 50 of the 120 pixels, so the line is centred at y = 1200.
    const float line = bottom + budget / 40.0f * height;
    quads.push_back({{10.0f, line - 1.0f}, {710.0f, line + 1.0f}, {0, 0}, {1, 1}, {1.0f, 1.0f, 1.0f, 0.8f}});
}

}  // namespace skillet
