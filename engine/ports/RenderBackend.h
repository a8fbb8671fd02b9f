#pragma once
// RenderBackend: what the engine asks of a screen. The world frames every frame it runs with
// BeginFrame and EndFrame (step 10, after deferred destruction); between them the render
// systems hand over their flat lists: first the 3D scene seen through the main camera, then
// (with the UI toolkit) the screen-space UI. The lists are valid only during the call. Main
// thread only.

#include "engine/render/DrawLists.h"
#include "engine/ui/UiDrawList.h"

#include <span>

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Width / height of the drawing surface, for the camera's projection.
    virtual float AspectRatio() const = 0;

    // Starts a frame; the surface is cleared. Every draw call of the frame comes before EndFrame.
    virtual void BeginFrame() = 0;
    // The 3D scene: one entry per drawable mesh renderer and the live particles in world space,
    // one batch per particle system, seen through `view` (cleared to its colour first).
    virtual void DrawScene(const RenderView& view, std::span<const MeshDraw> meshes,
                           std::span<const ParticleDraw> particles, std::span<const ParticleBatch> batches) = 0;
    // The UI: canvases in drawing order, each a list of images and glyph runs in reference pixels
    // (see UiDrawList.h). Called once a frame, after DrawScene. The world space canvases belong
    // to the 3D scene: drawn with DrawScene's view, depth-tested against its meshes and blended,
    // after them and under the screen-space canvases, which go over everything.
    virtual void DrawUi(const UiDrawList& ui) = 0;

    // Ends the frame: what was drawn is shown.
    virtual void EndFrame() = 0;
};

}  // namespace engine
