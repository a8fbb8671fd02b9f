#pragma once
// GlRenderTarget: an offscreen framebuffer the frame is drawn into. A frame with a 3D pass draws
// into colour and depth with multisampling; that is resolved into a single-sample colour buffer,
// which can be read back (screenshots, render tests) or drawn into the window. A frame of UI
// alone draws straight into the single-sample buffer. The multisampled buffers are made on the
// first 3D pass, so frames of UI alone never pay for them. Drawing into a framebuffer object
// rather than the window's own keeps images byte-identical across drivers.

#include "platform/sdl/gl/GlApi.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace platform {

class GlRenderTarget {
public:
    GlRenderTarget() = default;
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // (Re)makes the single-sample buffer for this size; `samples` is clamped to what the context
    // offers (1 or less: no multisampling). False, with one error line, when incomplete.
    bool Resize(int width, int height, int samples);
    void Release();

    // Makes the single-sample buffer the one drawn to (no depth), viewport over all of it.
    void Bind() const;
    // Makes the 3D pass's buffer (multisampled, with depth) the one drawn to, making it first
    // when needed. False, with one error line, when it cannot be made.
    bool BindScene();
    // Resolves the 3D pass's buffer into the single-sample one (at a scene scale below 1: into
    // the scene image, to be drawn over the single-sample buffer stretched).
    void Resolve();
    // The share of the width and height the 3D pass draws (from the next BindScene); 1 without
    // multisampling. Changing it makes no buffers.
    void SetSceneScale(float scale);
    float sceneScale() const { return m_sceneScale; }
    glm::ivec2 sceneSize() const { return m_sceneSize; }
    // Whether the 3D pass draws into less than the whole target.
    bool sceneScaled() const { return m_sceneSize != glm::ivec2(m_width, m_height); }
    // The resolved 3D pass of a scaled frame, in the lower left `sceneSize()` pixels.
    GLuint sceneTexture() const { return m_sceneTexture; }
    // The resolved image as a texture (to draw it into the window), and its framebuffer.
    GLuint colorTexture() const { return m_resolveTexture; }
    GLuint resolveFramebuffer() const { return m_resolveFbo; }
    // The resolved image as RGBA bytes, top row first.
    std::vector<uint8_t> ReadPixels() const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int samples() const { return m_samples; }
    // Whether the 3D pass's buffers exist.
    bool hasSceneBuffers() const { return m_depthRbo != 0; }

private:
    void ReleaseScene();

    int m_width = 0;
    int m_height = 0;
    int m_samples = 0;
    int m_maxSamples = -1;  // of the context, asked on the first Resize
    GLuint m_sceneFbo = 0;  // multisampled colour and depth (or the resolve one when samples <= 1)
    GLuint m_colorRbo = 0;
    GLuint m_depthRbo = 0;
    GLuint m_resolveFbo = 0;
    GLuint m_resolveTexture = 0;
    float m_sceneScale = 1.0f;
    glm::ivec2 m_sceneSize{0};
    GLuint m_sceneResolveFbo = 0;  // made on the first scaled frame
    GLuint m_sceneTexture = 0;
};

}  // namespace platform
