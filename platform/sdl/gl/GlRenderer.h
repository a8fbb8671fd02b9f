#pragma once
// GlRenderer: draws one frame into a GlRenderTarget: the 3D pass (the scene's meshes, lit by one
// directional light over a hemisphere ambient, with distance fog, instanced by mesh and material
// look, the colour per instance; particles as camera-facing quads, instanced), multisampled, with
// the UI of canvases in the scene after them, then the screen UI quads in canvas order on top in
// the same buffer, resolved once at the end. The 3D pass can draw at a scale of the target's
// size (see GlRenderTarget::SetSceneScale): it is then resolved at that size and stretched into
// the single-sample buffer, and the screen UI goes there at full size (or, for a frame ended with
// EndAndPresent, both straight into the window). Resolving only then keeps the frame free of a
// wait for the rasteriser between its draw calls. A frame without 3D draws never touches the multisampled buffers.
// Opaque batches are drawn nearest first, and meshes past the fog's end are left out. Debug lines
// go into the pass under way. Counts its draw calls and triangles per pass.

#include "engine/render/DrawLists.h"
#include "engine/render/MeshBatches.h"
#include "platform/sdl/gl/GlMeshCache.h"
#include "platform/sdl/gl/GlProgram.h"
#include "platform/sdl/gl/GlRenderTarget.h"
#include "platform/sdl/gl/GlTextureCache.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform {

// One UI rectangle in canvas pixels (origin bottom left) with its texture rectangle and tint;
// texture 0 draws the plain tint.
struct UiQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    glm::vec4 color{1.0f};
    GLuint texture = 0;
    float cornerRadius = 0.0f;  // canvas pixels
};

struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec4 color{1.0f};
};

struct RenderStats {
    int meshDrawCalls = 0;
    int particleDrawCalls = 0;
    int lineDrawCalls = 0;
    int uiDrawCalls = 0;
    size_t meshInstances = 0;
    size_t meshTriangles = 0;  // of the mesh draws, every instance counted
};

// The light of the scene (see ART.md): a warm sun from above-front-left, a sky and ground
// ambient, fog of the clear colour from `fogStart` to `fogEnd` units.
struct SceneLight {
    glm::vec3 towardsLight = glm::normalize(glm::vec3(-0.4545f, 0.766f, -0.4545f));
    glm::vec3 color{1.0f, 0.957f, 0.898f};
    glm::vec3 sky{0.812f, 0.910f, 1.0f};
    glm::vec3 ground{0.961f, 0.902f, 0.800f};
    float fogStart = 30.0f;
    float fogEnd = 90.0f;
    bool fog = true;
};

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Makes the buffers and starts building the UI program (checked on its first use, with one
    // error line if it does not build); the GL context must be current.
    void Init(const std::filesystem::path& assetRoot);
    bool IsReady() const { return m_ready; }

    void SetLight(const SceneLight& light) { m_light = light; }

    // Starts a frame into `target`, cleared with the view's clear colour. The 3D draws of the
    // frame come before its UI.
    void Begin(GlRenderTarget& target, const engine::RenderView& view);
    void DrawMeshes(std::span<const engine::MeshDraw> meshes);
    void DrawParticles(std::span<const engine::ParticleDraw> particles);
    void DrawLines(std::span<const DebugLine> lines);
    // UI quads in order, over everything drawn so far, on a canvas of `canvas` pixels mapped
    // onto the whole target.
    void DrawUi(std::span<const UiQuad> quads, glm::vec2 canvas);
    // UI quads of a canvas in the 3D scene, in order, in the 3D pass: canvas pixels placed by
    // `canvasToWorld`, seen through the frame's view, depth-tested and blended. Nothing once the
    // screen UI has begun.
    void DrawWorldUi(std::span<const UiQuad> quads, const glm::mat4& canvasToWorld);
    // Resolves the target; the image can now be read or shown.
    void End();
    // Ends the frame and shows it in the window as Present does. A scaled 3D pass is stretched
    // straight into the window with the screen UI over it, and the target's image is then not
    // made: read frames end with End.
    void EndAndPresent(int x, int y, int w, int h, int windowWidth, int windowHeight);
    // Draws the resolved image of `target` into the window's framebuffer at (x, y, w, h), scaled,
    // the rest of the window black.
    void Present(const GlRenderTarget& target, int x, int y, int w, int h, int windowWidth, int windowHeight);

    const RenderStats& stats() const { return m_stats; }
    GlTextureCache& textures() { return m_textures; }

private:
    struct MeshItem {
        engine::MeshBatchKey key;
        const GlMeshCache::Entry* entry = nullptr;
    };
    // Begun: nothing bound yet; Scene: the multisampled buffer; SingleSample: the resolve one;
    // Deferred: a scaled scene resolved, its stretch and the screen UI (kept in m_deferredUi)
    // not drawn yet.
    enum class Pass { Idle, Begun, Scene, SingleSample, Deferred };
    struct DeferredUi {
        size_t first = 0;  // into m_deferredQuads
        size_t count = 0;
        glm::vec2 canvas{0.0f};
    };
    bool BuildMeshProgram();
    bool BuildParticleProgram();
    bool BuildLineProgram();
    // Checks the UI program started in Init, once; false when it does not build.
    bool UiProgramReady();
    // Builds `program` on first use; false when it does not build (tried once).
    bool Ready(GlProgram& program, bool (GlRenderer::*build)(), bool& failed);
    void DrawMeshRuns(size_t begin, size_t end);
    // Uploads and draws UI quads with the UI program; the caller sets depth state.
    void DrawQuads(std::span<const UiQuad> quads, const glm::mat4& projection, float pixelsPerUnit);
    // Binds the multisampled buffer (cleared on the first 3D draw); false when it cannot be made
    // or the UI has begun.
    bool BeginScenePass();
    // Binds and clears the single-sample buffer if nothing of the frame is drawn yet.
    void BeginSingleSamplePass();
    // Starts the screen UI: in the 3D pass's buffer when there is one at full scale (true), else
    // in the single-sample buffer. No 3D draws after it.
    bool BeginOverlayPass();
    // Resolves the 3D pass; a scaled one is then drawn stretched into the single-sample buffer,
    // which the frame goes on in (true).
    bool FinishScenePass();
    // A deferred frame: the scaled scene stretched into the target's single-sample buffer and the
    // kept screen UI over it; the frame goes on there.
    void FinishDeferred();
    // The scaled scene stretched over the bound framebuffer's viewport of `viewport` pixels, the
    // kept screen UI over it at that size.
    void DrawScaledScene(glm::ivec2 viewport);
    // The window's framebuffer cleared black, the viewport on the letterbox.
    void BindWindow(int x, int y, int w, int h, int windowWidth, int windowHeight);
    // The UI program's quad over the viewport with `texture` from `uvMin` to `uvMax`, unblended.
    void DrawImage(GLuint texture, glm::vec2 uvMin, glm::vec2 uvMax, float pixelsPerUnit);

    bool m_ready = false;
    GlProgram m_meshProgram;
    GlProgram m_particleProgram;
    GlProgram m_uiProgram;
    GlProgram m_lineProgram;
    bool m_meshProgramFailed = false;
    bool m_particleProgramFailed = false;
    bool m_lineProgramFailed = false;
    bool m_uiProgramFailed = false;
    GlMeshCache m_meshes;
    GlTextureCache m_textures;
    SceneLight m_light;

    GLuint m_quadVao = 0;  // particles and UI: unit corners and an instance buffer
    GLuint m_uiVao = 0;
    GLuint m_cornerBuffer = 0;  // centred corners (particles)
    GLuint m_unitBuffer = 0;    // 0..1 corners (UI)
    GLuint m_quadInstances = 0;
    GLuint m_lineVao = 0;
    GLuint m_lineBuffer = 0;

    GlRenderTarget* m_target = nullptr;
    Pass m_pass = Pass::Idle;
    bool m_screenUiBegun = false;
    engine::RenderView m_view;
    glm::vec3 m_cameraPosition{0.0f};
    glm::mat4 m_viewProj{1.0f};
    RenderStats m_stats;
    uint64_t m_frames = 0;

    // Scratch kept between frames.
    std::vector<uint32_t> m_order;
    engine::FrontToBackScratch m_frontToBack;
    std::vector<MeshItem> m_items;
    std::vector<MeshInstance> m_instances;
    std::vector<float> m_scratch;
    std::vector<DeferredUi> m_deferredUi;
    std::vector<UiQuad> m_deferredQuads;
};

}  // namespace platform
