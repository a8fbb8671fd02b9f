#include "platform/sdl/gl/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBatches.h"
#include "engine/render/MeshRenderer.h"
#include "platform/sdl/gl/GlShaders.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <tuple>

namespace platform {
namespace {

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Particle and UI instance layouts.
struct ParticleInstance {
    glm::vec4 centerSize;
    glm::vec4 color;
};
struct UiInstance {
    glm::vec4 rect;
    glm::vec4 uvRect;
    glm::vec4 color;
    glm::vec4 shape;
};

enum QuadAttribute : GLuint {
    kAttrCorner = 0,
    kAttrQuad0 = 1,  // particles: centre and size; UI: rectangle
    kAttrQuad1 = 2,  // particles: colour; UI: texture rectangle
    kAttrQuad2 = 3,  // UI: colour
    kAttrQuad3 = 4,  // UI: corner radius
};

constexpr glm::vec4 kDefaultColor{0.8f, 0.8f, 0.8f, 1.0f};
// Pixels per canvas unit that make every pixel a quad touches count as wholly covered: large
// enough for a sharp edge, small enough to keep the shader's pixel positions exact in floats.
constexpr float kFullCoverage = 100.0f;

}  // namespace

GlRenderer::~GlRenderer() {
    if (!gl.glDeleteBuffers) return;
    const GLuint buffers[] = {m_cornerBuffer, m_unitBuffer, m_quadInstances, m_lineBuffer};
    for (GLuint b : buffers)
        if (b) gl.glDeleteBuffers(1, &b);
    const GLuint arrays[] = {m_quadVao, m_uiVao, m_lineVao};
    for (GLuint a : arrays)
        if (a) gl.glDeleteVertexArrays(1, &a);
}

bool GlRenderer::BuildMeshProgram() {
    return m_meshProgram.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment,
                               {{kAttrPosition, "aPosition"},
                                {kAttrNormal, "aNormal"},
                                {kAttrUv, "aUv"},
                                {kAttrModel0, "aModel0"},
                                {kAttrModel0 + 1, "aModel1"},
                                {kAttrModel0 + 2, "aModel2"},
                                {kAttrModel0 + 3, "aModel3"},
                                {kAttrColor, "aColor"}});
}

bool GlRenderer::BuildParticleProgram() {
    return m_particleProgram.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment,
                                   {{kAttrCorner, "aCorner"}, {kAttrQuad0, "aCenterSize"}, {kAttrQuad1, "aColor"}});
}

bool GlRenderer::BuildLineProgram() {
    return m_lineProgram.Build("line", shaders::kLineVertex, shaders::kLineFragment, {{0, "aPosition"}, {1, "aColor"}});
}

bool GlRenderer::UiProgramReady() {
    if (m_uiProgram.IsValid()) return true;
    if (!m_uiProgramFailed && !m_uiProgram.Finish()) {
        m_uiProgramFailed = true;
        engine::Log::Error("[GlRenderer] the UI program does not build: no UI is drawn and nothing is shown");
    }
    return m_uiProgram.IsValid();
}

bool GlRenderer::Ready(GlProgram& program, bool (GlRenderer::*build)(), bool& failed) {
    if (program.IsValid()) return true;
    if (failed) return false;
    failed = !(this->*build)();
    return !failed;
}

void GlRenderer::Init(const std::filesystem::path& assetRoot) {
    m_textures.SetAssetRoot(assetRoot);
    m_meshes.Init();

    // Two triangles of corners: centred for particles, 0..1 for UI rectangles.
    const float centred[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    const float unit[] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    gl.glGenBuffers(1, &m_cornerBuffer);
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_cornerBuffer);
    gl.glBufferData(GL_ARRAY_BUFFER, sizeof(centred), centred, GL_STATIC_DRAW);
    gl.glGenBuffers(1, &m_unitBuffer);
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_unitBuffer);
    gl.glBufferData(GL_ARRAY_BUFFER, sizeof(unit), unit, GL_STATIC_DRAW);
    gl.glGenBuffers(1, &m_quadInstances);

    gl.glGenVertexArrays(1, &m_quadVao);
    gl.glBindVertexArray(m_quadVao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_cornerBuffer);
    gl.glEnableVertexAttribArray(kAttrCorner);
    gl.glVertexAttribPointer(kAttrCorner, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_quadInstances);
    gl.glEnableVertexAttribArray(kAttrQuad0);
    gl.glVertexAttribPointer(kAttrQuad0, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(0));
    gl.glVertexAttribDivisor(kAttrQuad0, 1);
    gl.glEnableVertexAttribArray(kAttrQuad1);
    gl.glVertexAttribPointer(kAttrQuad1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(16));
    gl.glVertexAttribDivisor(kAttrQuad1, 1);

    gl.glGenVertexArrays(1, &m_uiVao);
    gl.glBindVertexArray(m_uiVao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_unitBuffer);
    gl.glEnableVertexAttribArray(kAttrCorner);
    gl.glVertexAttribPointer(kAttrCorner, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_quadInstances);
    for (GLuint a = 0; a < 4; ++a) {
        gl.glEnableVertexAttribArray(kAttrQuad0 + a);
        gl.glVertexAttribDivisor(kAttrQuad0 + a, 1);
    }

    gl.glGenVertexArrays(1, &m_lineVao);
    gl.glBindVertexArray(m_lineVao);
    gl.glGenBuffers(1, &m_lineBuffer);
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_lineBuffer);
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), Offset(0));
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), Offset(3 * sizeof(float)));
    gl.glBindVertexArray(0);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Made now: made at the first draw, it would wait there for the driver's thread.
    m_textures.White();

    // Every frame draws UI: its program is started now and checked on the first draw, so the
    // driver can build it while the game starts. It goes last, since a call that makes an object
    // would wait for that building. The other programs are built on their first draw (one error
    // line each if they fail, and that pass is left out).
    m_uiProgram.Start("ui", shaders::kUiVertex, shaders::kUiFragment,
                      {{kAttrCorner, "aCorner"},
                       {kAttrQuad0, "aRect"},
                       {kAttrQuad1, "aUvRect"},
                       {kAttrQuad2, "aColor"},
                       {kAttrQuad3, "aShape"}});
    m_ready = true;
}

void GlRenderer::Begin(GlRenderTarget& target, const engine::RenderView& view) {
    m_target = &target;
    m_view = view;
    m_cameraPosition = glm::vec3(glm::inverse(view.view)[3]);
    m_viewProj = view.projection * view.view;
    m_stats = RenderStats{};
    // Nothing is bound or cleared until the first draw shows which buffer the frame uses.
    m_pass = Pass::Begun;
    m_screenUiBegun = false;
    m_deferredUi.clear();
    m_deferredQuads.clear();
    gl.glDisable(GL_SCISSOR_TEST);
    // Meshes wind so that the cross product of their edges points outwards; under the engine's
    // left-handed view that is clockwise on screen.
    gl.glFrontFace(GL_CW);
    gl.glCullFace(GL_BACK);
    // Drop the GPU copies of meshes that are gone, now and then.
    if (++m_frames % 300 == 0) m_meshes.Sweep();
}

bool GlRenderer::BeginScenePass() {
    if (m_screenUiBegun) return false;
    if (m_pass == Pass::Scene) return true;
    if (m_pass != Pass::Begun || !m_target || !m_target->BindScene()) return false;
    m_pass = Pass::Scene;
    gl.glDepthMask(GL_TRUE);
    gl.glClearColor(m_view.clearColor.r, m_view.clearColor.g, m_view.clearColor.b, 1.0f);
    // A scaled scene clears only its own corner of the buffers.
    const glm::ivec2 scene = m_target->sceneSize();
    gl.glEnable(GL_SCISSOR_TEST);
    gl.glScissor(0, 0, scene.x, scene.y);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glDisable(GL_SCISSOR_TEST);
    return true;
}

void GlRenderer::BeginSingleSamplePass() {
    if (m_pass != Pass::Begun || !m_target) return;
    m_target->Bind();
    gl.glClearColor(m_view.clearColor.r, m_view.clearColor.g, m_view.clearColor.b, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    m_pass = Pass::SingleSample;
}

bool GlRenderer::BeginOverlayPass() {
    // Over a scaled scene the UI is drawn at full size, after it: the scene is resolved, and its
    // stretch and the UI wait for End or EndAndPresent.
    if (m_pass == Pass::Scene && m_target && m_target->sceneScaled() && UiProgramReady()) {
        m_target->Resolve();
        m_pass = Pass::Deferred;
    }
    BeginSingleSamplePass();
    m_screenUiBegun = true;
    return m_pass == Pass::Scene && m_target && m_target->samples() > 0;
}

void GlRenderer::DrawScaledScene(glm::ivec2 viewport) {
    const glm::ivec2 scene = m_target->sceneSize();
    const glm::ivec2 full(m_target->width(), m_target->height());
    // Sampled from the centres of its edge pixels, so the filter never reaches past them into the
    // rest of the texture.
    DrawImage(m_target->sceneTexture(), glm::vec2(0.5f) / glm::vec2(full), (glm::vec2(scene) - 0.5f) / glm::vec2(full),
              float(std::max(viewport.x, viewport.y)));
    for (const DeferredUi& ui : m_deferredUi) {
        gl.glDisable(GL_DEPTH_TEST);
        DrawQuads(std::span(m_deferredQuads).subspan(ui.first, ui.count),
                  glm::ortho(0.0f, ui.canvas.x, 0.0f, ui.canvas.y, -1.0f, 1.0f),
                  float(viewport.y) / std::max(ui.canvas.y, 1.0f));
    }
    m_deferredUi.clear();
    m_deferredQuads.clear();
}

void GlRenderer::FinishDeferred() {
    if (m_pass != Pass::Deferred || !m_target) return;
    m_target->Bind();
    DrawScaledScene({m_target->width(), m_target->height()});
    gl.glEnable(GL_DEPTH_TEST);
    m_pass = Pass::SingleSample;
}

void GlRenderer::DrawMeshes(std::span<const engine::MeshDraw> meshes) {
    if (!m_ready || meshes.empty() || !Ready(m_meshProgram, &GlRenderer::BuildMeshProgram, m_meshProgramFailed) ||
        !BeginScenePass())
        return;
    // One instanced call per batch (see MeshBatches.h), opaque batches first.
    engine::SortIntoBatches(meshes, m_order);
    engine::OrderFrontToBack(meshes, m_order, m_cameraPosition, m_frontToBack);
    m_items.clear();
    m_instances.clear();
    // Past the fog's end a mesh is all fog colour, the clear colour behind it: it is left out
    // (one without bounds is drawn).
    const float farthest = m_light.fog ? m_light.fogEnd : std::numeric_limits<float>::infinity();
    for (uint32_t index : m_order) {
        const engine::MeshDraw& draw = meshes[index];
        if (!draw.renderer) continue;
        if (!draw.worldBounds.IsEmpty() && draw.worldBounds.DistanceTo(m_cameraPosition) > farthest) continue;
        const GlMeshCache::Entry* entry = m_meshes.Get(draw.renderer->mesh());
        if (!entry) continue;
        m_items.push_back({engine::BatchKeyOf(draw), entry});
        m_instances.push_back({draw.localToWorld, draw.material ? draw.material->color() : kDefaultColor});
    }
    m_meshes.UploadInstances(m_instances.data(), m_instances.size());
    m_stats.meshInstances += m_instances.size();

    gl.glUseProgram(m_meshProgram.id());
    gl.glUniformMatrix4fv(m_meshProgram.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(m_viewProj));
    gl.glUniform3fv(m_meshProgram.Uniform("uLightDirection"), 1, glm::value_ptr(m_light.towardsLight));
    gl.glUniform3fv(m_meshProgram.Uniform("uLightColor"), 1, glm::value_ptr(m_light.color));
    gl.glUniform3fv(m_meshProgram.Uniform("uSkyColor"), 1, glm::value_ptr(m_light.sky));
    gl.glUniform3fv(m_meshProgram.Uniform("uGroundColor"), 1, glm::value_ptr(m_light.ground));
    const glm::vec3 fogColor(m_view.clearColor);
    gl.glUniform3fv(m_meshProgram.Uniform("uFogColor"), 1, glm::value_ptr(fogColor));
    const glm::vec3 fog(m_light.fogStart, 1.0f / std::max(m_light.fogEnd - m_light.fogStart, 0.001f),
                        m_light.fog ? 1.0f : 0.0f);
    gl.glUniform3fv(m_meshProgram.Uniform("uFogRange"), 1, glm::value_ptr(fog));
    gl.glUniform3fv(m_meshProgram.Uniform("uCameraPosition"), 1, glm::value_ptr(m_cameraPosition));
    gl.glUniform1i(m_meshProgram.Uniform("uTexture"), 0);
    gl.glActiveTexture(GL_TEXTURE0);

    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LESS);
    gl.glEnable(GL_CULL_FACE);
    const auto firstTransparent =
        std::find_if(m_items.begin(), m_items.end(), [](const MeshItem& i) { return i.key.transparent; }) -
        m_items.begin();
    gl.glDisable(GL_BLEND);
    gl.glDepthMask(GL_TRUE);
    DrawMeshRuns(0, size_t(firstTransparent));
    gl.glEnable(GL_BLEND);
    gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDepthMask(GL_FALSE);
    DrawMeshRuns(size_t(firstTransparent), m_items.size());
    gl.glDepthMask(GL_TRUE);
    gl.glDisable(GL_CULL_FACE);
    gl.glBindVertexArray(0);
}

void GlRenderer::DrawMeshRuns(size_t begin, size_t end) {
    const GLint texOffset = m_meshProgram.Uniform("uTexOffset");
    const GLint texScale = m_meshProgram.Uniform("uTexScale");
    const GLint textured = m_meshProgram.Uniform("uTextured");
    size_t run = begin;
    while (run < end) {
        const MeshItem& first = m_items[run];
        size_t next = run + 1;
        while (next < end && m_items[next].key.SameBatch(first.key)) ++next;
        const GLuint texture = first.key.texture.empty() ? m_textures.White() : m_textures.Get(first.key.texture);
        gl.glBindTexture(GL_TEXTURE_2D, texture);
        gl.glUniform1i(textured, first.key.texture.empty() ? 0 : 1);
        gl.glUniform2fv(texOffset, 1, glm::value_ptr(first.key.offset));
        gl.glUniform2fv(texScale, 1, glm::value_ptr(first.key.scale));
        m_meshes.BindInstances(*first.entry, run);
        gl.glDrawElementsInstanced(GL_TRIANGLES, first.entry->indexCount, GL_UNSIGNED_INT, nullptr,
                                   GLsizei(next - run));
        ++m_stats.meshDrawCalls;
        m_stats.meshTriangles += size_t(first.entry->indexCount / 3) * (next - run);
        run = next;
    }
}

void GlRenderer::DrawParticles(std::span<const engine::ParticleDraw> particles) {
    if (!m_ready || particles.empty() ||
        !Ready(m_particleProgram, &GlRenderer::BuildParticleProgram, m_particleProgramFailed) || !BeginScenePass())
        return;
    m_scratch.clear();
    for (const engine::ParticleDraw& p : particles) {
        m_scratch.insert(m_scratch.end(), {p.position.x, p.position.y, p.position.z, p.size});
        m_scratch.insert(m_scratch.end(), {p.color.r, p.color.g, p.color.b, p.color.a});
    }
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_quadInstances);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_scratch.size() * sizeof(float)), m_scratch.data(), GL_STREAM_DRAW);

    gl.glUseProgram(m_particleProgram.id());
    gl.glUniformMatrix4fv(m_particleProgram.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(m_viewProj));
    const glm::mat4& v = m_view.view;
    const glm::vec3 right(v[0][0], v[1][0], v[2][0]);
    const glm::vec3 up(v[0][1], v[1][1], v[2][1]);
    gl.glUniform3fv(m_particleProgram.Uniform("uCameraRight"), 1, glm::value_ptr(right));
    gl.glUniform3fv(m_particleProgram.Uniform("uCameraUp"), 1, glm::value_ptr(up));
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthMask(GL_FALSE);
    gl.glEnable(GL_BLEND);
    gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.glBindVertexArray(m_quadVao);
    gl.glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(particles.size()));
    ++m_stats.particleDrawCalls;
    gl.glBindVertexArray(0);
    gl.glDepthMask(GL_TRUE);
}

void GlRenderer::DrawLines(std::span<const DebugLine> lines) {
    if (!m_ready || lines.empty() || !Ready(m_lineProgram, &GlRenderer::BuildLineProgram, m_lineProgramFailed)) return;
    FinishDeferred();
    BeginSingleSamplePass();
    m_scratch.clear();
    for (const DebugLine& l : lines) {
        m_scratch.insert(m_scratch.end(), {l.from.x, l.from.y, l.from.z, l.color.r, l.color.g, l.color.b, l.color.a});
        m_scratch.insert(m_scratch.end(), {l.to.x, l.to.y, l.to.z, l.color.r, l.color.g, l.color.b, l.color.a});
    }
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_lineBuffer);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_scratch.size() * sizeof(float)), m_scratch.data(), GL_STREAM_DRAW);
    gl.glUseProgram(m_lineProgram.id());
    gl.glUniformMatrix4fv(m_lineProgram.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(m_viewProj));
    // Drawn through everything, so a volume inside a mesh still shows.
    gl.glDisable(GL_DEPTH_TEST);
    gl.glEnable(GL_BLEND);
    gl.glBindVertexArray(m_lineVao);
    gl.glDrawArrays(GL_LINES, 0, GLsizei(lines.size() * 2));
    ++m_stats.lineDrawCalls;
    gl.glBindVertexArray(0);
}

void GlRenderer::DrawUi(std::span<const UiQuad> quads, glm::vec2 canvas) {
    if (!m_ready || quads.empty()) return;
    const bool multisampled = BeginOverlayPass();
    if (m_pass == Pass::Deferred) {
        m_deferredUi.push_back({m_deferredQuads.size(), quads.size(), canvas});
        m_deferredQuads.insert(m_deferredQuads.end(), quads.begin(), quads.end());
        return;
    }
    const glm::mat4 projection = glm::ortho(0.0f, canvas.x, 0.0f, canvas.y, -1.0f, 1.0f);
    // Over a 3D pass the quads go into its multisampled buffer, whose samples smooth their
    // edges; alone, into the single-sample one with the shader's own edge coverage.
    const float pixelsPerUnit =
        multisampled ? kFullCoverage : (m_target ? float(m_target->height()) / std::max(canvas.y, 1.0f) : 1.0f);
    gl.glDisable(GL_DEPTH_TEST);
    DrawQuads(quads, projection, pixelsPerUnit);
    gl.glEnable(GL_DEPTH_TEST);
}

void GlRenderer::DrawWorldUi(std::span<const UiQuad> quads, const glm::mat4& canvasToWorld) {
    if (!m_ready || quads.empty() || !BeginScenePass()) return;
    // Tested against the scene's depth without writing it, so the quads of one canvas, in one
    // plane, cover each other in order. Multisampling smooths the edges: the quads are drawn
    // with full coverage.
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LEQUAL);
    gl.glDepthMask(GL_FALSE);
    DrawQuads(quads, m_viewProj * canvasToWorld, kFullCoverage);
    gl.glDepthMask(GL_TRUE);
    gl.glDepthFunc(GL_LESS);
}

void GlRenderer::DrawQuads(std::span<const UiQuad> quads, const glm::mat4& projection, float pixelsPerUnit) {
    if (!UiProgramReady()) return;
    m_scratch.clear();
    for (const UiQuad& q : quads) {
        m_scratch.insert(m_scratch.end(), {q.min.x, q.min.y, q.max.x, q.max.y});
        m_scratch.insert(m_scratch.end(), {q.uvMin.x, q.uvMin.y, q.uvMax.x, q.uvMax.y});
        m_scratch.insert(m_scratch.end(), {q.color.r, q.color.g, q.color.b, q.color.a});
        m_scratch.insert(m_scratch.end(), {q.cornerRadius, 0.0f, 0.0f, 0.0f});
    }
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_quadInstances);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_scratch.size() * sizeof(float)), m_scratch.data(), GL_STREAM_DRAW);

    gl.glUseProgram(m_uiProgram.id());
    gl.glUniformMatrix4fv(m_uiProgram.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
    gl.glUniform1i(m_uiProgram.Uniform("uTexture"), 0);
    gl.glUniform1f(m_uiProgram.Uniform("uPixelsPerUnit"), pixelsPerUnit);
    gl.glUniform1i(m_uiProgram.Uniform("uImage"), 0);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glDisable(GL_CULL_FACE);
    gl.glEnable(GL_BLEND);
    gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.glBindVertexArray(m_uiVao);
    // Consecutive quads of one texture are one call; the order of the canvas is kept.
    size_t run = 0;
    while (run < quads.size()) {
        size_t next = run + 1;
        while (next < quads.size() && quads[next].texture == quads[run].texture) ++next;
        const size_t stride = sizeof(UiInstance);
        for (GLuint a = 0; a < 4; ++a)
            gl.glVertexAttribPointer(kAttrQuad0 + a, 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
                                     Offset(run * stride + a * sizeof(glm::vec4)));
        gl.glBindTexture(GL_TEXTURE_2D, quads[run].texture ? quads[run].texture : m_textures.White());
        gl.glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(next - run));
        ++m_stats.uiDrawCalls;
        run = next;
    }
    gl.glBindVertexArray(0);
}

void GlRenderer::DrawImage(GLuint texture, glm::vec2 uvMin, glm::vec2 uvMax, float pixelsPerUnit) {
    const UiInstance quad{
        {0.0f, 0.0f, 1.0f, 1.0f}, {uvMin.x, uvMin.y, uvMax.x, uvMax.y}, {1.0f, 1.0f, 1.0f, 1.0f}, glm::vec4(0.0f)};
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_quadInstances);
    gl.glBufferData(GL_ARRAY_BUFFER, sizeof(quad), &quad, GL_STREAM_DRAW);
    gl.glUseProgram(m_uiProgram.id());
    const glm::mat4 projection = glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
    gl.glUniformMatrix4fv(m_uiProgram.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
    gl.glUniform1i(m_uiProgram.Uniform("uTexture"), 0);
    gl.glUniform1f(m_uiProgram.Uniform("uPixelsPerUnit"), pixelsPerUnit);
    gl.glUniform1i(m_uiProgram.Uniform("uImage"), 1);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_CULL_FACE);
    gl.glDisable(GL_BLEND);
    gl.glBindVertexArray(m_uiVao);
    for (GLuint a = 0; a < 4; ++a)
        gl.glVertexAttribPointer(kAttrQuad0 + a, 4, GL_FLOAT, GL_FALSE, GLsizei(sizeof(UiInstance)),
                                 Offset(a * sizeof(glm::vec4)));
    gl.glDrawArraysInstanced(GL_TRIANGLES, 0, 6, 1);
    gl.glBindVertexArray(0);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderer::BindWindow(int x, int y, int w, int h, int windowWidth, int windowHeight) {
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glViewport(0, 0, windowWidth, windowHeight);
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glViewport(x, y, w, h);
}

void GlRenderer::Present(const GlRenderTarget& target, int x, int y, int w, int h, int windowWidth, int windowHeight) {
    if (!m_ready || !UiProgramReady()) return;
    // One quad of the UI program over the letterbox: the first copy costs no new program, where
    // a framebuffer blit would make the driver build its own (a tenth of a second on llvmpipe).
    // Pixels per unit of the 0..1 quad, so its edge pixels count as covered.
    BindWindow(x, y, w, h, windowWidth, windowHeight);
    DrawImage(target.colorTexture(), glm::vec2(0.0f), glm::vec2(1.0f), float(std::max(w, h)));
}

bool GlRenderer::FinishScenePass() {
    if (m_pass != Pass::Scene || !m_target) return false;
    m_target->Resolve();
    if (!m_target->sceneScaled() || !UiProgramReady()) return false;
    // The scaled scene, stretched over the whole single-sample buffer.
    m_pass = Pass::Deferred;
    FinishDeferred();
    return true;
}

void GlRenderer::End() {
    // The frame's one resolve: a software rasteriser finishes the whole frame here.
    FinishScenePass();
    FinishDeferred();
    BeginSingleSamplePass();  // a frame that drew nothing shows the clear colour
    m_pass = Pass::Idle;
    m_screenUiBegun = false;
    m_target = nullptr;
}

void GlRenderer::EndAndPresent(int x, int y, int w, int h, int windowWidth, int windowHeight) {
    GlRenderTarget* target = m_target;
    if (m_pass == Pass::Scene && target && target->sceneScaled() && UiProgramReady()) {
        target->Resolve();
        m_pass = Pass::Deferred;
    }
    if (m_pass != Pass::Deferred || !target) {
        End();
        if (target) Present(*target, x, y, w, h, windowWidth, windowHeight);
        return;
    }
    // The scaled scene stretched straight into the window, the screen UI over it: one pass over
    // the screen fewer than stretching it into the target first.
    BindWindow(x, y, w, h, windowWidth, windowHeight);
    DrawScaledScene({w, h});
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    m_pass = Pass::Idle;
    m_screenUiBegun = false;
    m_target = nullptr;
}

}  // namespace platform
