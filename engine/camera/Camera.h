#pragma once
// Camera: the real camera the renderer draws from: a vertical field of view, near and far
// planes and a clear colour, posed by its object's transform (+Z forward, +Y up).
// Camera::main() is the first enabled camera on an active object tagged "MainCamera".

#include "engine/core/Behaviour.h"
#include "engine/core/RuntimeState.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class CameraLists;

class Camera final : public Behaviour {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera() : Behaviour(FrameHooks::None) {}
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    // The narrowest horizontal field of view (degrees, 0 for none): on a screen so narrow that
    // `fieldOfView` would show less across, the vertical field of view widens to keep it.
    float minHorizontalFieldOfView = 0.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // clear colour, RGBA 0..1

    // The main camera, or null when no enabled camera on an active object has the tag.
    static Camera* main();
    // The current world's enabled cameras on active objects, in the order they were switched on.
    static const std::vector<Camera*>& allCameras();

    // World to view (view space: +Z forward, left-handed), from the transform without scale.
    glm::mat4 ViewMatrix() const;
    // Perspective projection for an aspect ratio (width / height), depth -1..1.
    glm::mat4 ProjectionMatrix(float aspect) const;
    // The vertical field of view (degrees) drawn at an aspect ratio.
    float VerticalFieldOfView(float aspect) const;

    std::unique_ptr<Component> Clone() const override { return CloneAs<Camera>(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Runtime {
        CameraLists* listedIn = nullptr;  // the lists of the world that holds it while enabled
    };
    RuntimeState<Runtime> m_run;
};

}  // namespace engine
