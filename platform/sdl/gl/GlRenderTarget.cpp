/*
 * Owns up to three framebuffers and the storage behind them. Resize must succeed first, since the
 * other steps build on its single-sample image. BindScene then adds the 3D buffers on demand,
 * Resolve copies their colour into that image or, for a scaled scene, into a separate texture, and
 * ReadPixels takes the bytes from the single-sample image alone. An id of zero marks an object not
 * made yet, so the release methods can run at any stage and more than once.
 */
#include "platform/sdl/gl/GlRenderTarget.h"

#include "engine/core/Log.h"
#include "platform/sdl/gl/GlTexture.h"

#include <algorithm>
#include <cstring>

namespace platform {

GlRenderTarget::~GlRenderTarget() {
    Release();
}

void GlRenderTarget::ReleaseScene() {
    if (!gl.glDeleteFramebuffers) return;
    // Without multisampling this id is the resolve framebuffer's own, which stays alive here and
    // is deleted by Release.
    if (m_sceneFbo && m_sceneFbo != m_resolveFbo) gl.glDeleteFramebuffers(1, &m_sceneFbo);
    if (m_colorRbo) gl.glDeleteRenderbuffers(1, &m_colorRbo);
    if (m_depthRbo) gl.glDeleteRenderbuffers(1, &m_depthRbo);
    if (m_sceneResolveFbo) gl.glDeleteFramebuffers(1, &m_sceneResolveFbo);
    if (m_sceneTexture) gl.glDeleteTextures(1, &m_sceneTexture);
    m_sceneFbo = m_colorRbo = m_depthRbo = m_sceneResolveFbo = m_sceneTexture = 0;
}

void GlRenderTarget::Release() {
    // Goes first because it compares m_sceneFbo with m_resolveFbo: with the latter already zeroed,
    // a shared framebuffer would be deleted a second time.
    ReleaseScene();
    if (!gl.glDeleteFramebuffers) return;
    if (m_resolveFbo) gl.glDeleteFramebuffers(1, &m_resolveFbo);
    if (m_resolveTexture) gl.glDeleteTextures(1, &m_resolveTexture);
    m_resolveFbo = m_resolveTexture = 0;
    m_width = m_height = m_samples = 0;
}

bool GlRenderTarget::Resize(int width, int height, int samples) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Asked once: a query waits for a driver that runs its work on a thread of its own.
    if (m_maxSamples < 0) {
        GLint maxSamples = 0;
        gl.glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        m_maxSamples = int(maxSamples);
    }
    samples = std::clamp(samples, 0, m_maxSamples);
    if (samples <= 1) samples = 0;
    // Compared after clamping, so asking again for 16 samples where the context offers 4 counts as
    // unchanged and keeps the buffers.
    if (width == m_width && height == m_height && samples == m_samples && m_resolveFbo) return true;
    Release();

    // A texture, so the image can be drawn into the window with the renderer's own program.
    m_resolveTexture = MakeClampedTexture(width, height);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glGenFramebuffers(1, &m_resolveFbo);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFbo);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_resolveTexture, 0);
    const GLenum status = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        engine::Log::Error("[GlRenderTarget] framebuffer {0}x{1} is incomplete: 0x{2:x}", width, height,
                           unsigned(status));
        // The size is not stored yet, and after this m_resolveFbo is zero, so BindScene refuses
        // until a later Resize succeeds.
        Release();
        return false;
    }
    m_width = width;
    m_height = height;
    m_samples = samples;
    // The scene size depends on the new size and sample count. With no samples this also resets
    // the stored scale to 1.
    SetSceneScale(m_sceneScale);
    return true;
}

// Rounds to the nearest pixel: 1366x768 at 0.75 gives 1024.5 and 576, so 1025x576. Call it before
// BindScene, not between that and Resolve: the viewport is set in the one and the copied area is
// read in the other.
void GlRenderTarget::SetSceneScale(float scale) {
    m_sceneScale = m_samples > 0 ? std::clamp(scale, 0.05f, 1.0f) : 1.0f;
    m_sceneSize = {std::max(1, int(float(m_width) * m_sceneScale + 0.5f)),
                   std::max(1, int(float(m_height) * m_sceneScale + 0.5f))};
    // Takes the exact size, so sceneScaled() stays false even for a target still at 0x0, which the
    // minimum of 1 above would make differ.
    if (m_sceneScale >= 1.0f) m_sceneSize = {m_width, m_height};
}

bool GlRenderTarget::BindScene() {
    if (!m_resolveFbo) return false;
    // The depth buffer stands for the whole set. Storage has the full target size whatever the
    // scale, and only the viewport below shrinks.
    if (!m_depthRbo) {
        if (m_samples > 0) {
            gl.glGenRenderbuffers(1, &m_colorRbo);
            gl.glBindRenderbuffer(GL_RENDERBUFFER, m_colorRbo);
            gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_RGBA8, m_width, m_height);
            gl.glGenFramebuffers(1, &m_sceneFbo);
            gl.glBindFramebuffer(GL_FRAMEBUFFER, m_sceneFbo);
            gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorRbo);
        } else {
            m_sceneFbo = m_resolveFbo;
            gl.glBindFramebuffer(GL_FRAMEBUFFER, m_sceneFbo);
        }
        gl.glGenRenderbuffers(1, &m_depthRbo);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, m_depthRbo);
        // Depth must have the same sample count as the colour attachment, or the framebuffer is
        // incomplete.
        if (m_samples > 0)
            gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_DEPTH_COMPONENT24, m_width, m_height);
        else
            gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, m_width, m_height);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthRbo);
        const GLenum status = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            engine::Log::Error("[GlRenderTarget] framebuffer {0}x{1} with {2} samples is incomplete: 0x{3:x}", m_width,
                               m_height, m_samples, unsigned(status));
            // The resolve buffer loses the depth attachment it may have got.
            gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
            gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // Clears m_depthRbo too, so the next BindScene tries again.
            ReleaseScene();
            return false;
        }
    }
    gl.glBindFramebuffer(GL_FRAMEBUFFER, m_sceneFbo);
    gl.glViewport(0, 0, m_sceneSize.x, m_sceneSize.y);
    return true;
}

void GlRenderTarget::Bind() const {
    gl.glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFbo);
    gl.glViewport(0, 0, m_width, m_height);
}

void GlRenderTarget::Resolve() {
    // Nothing to copy when no scene buffer exists or the scene was drawn straight into the resolve
    // framebuffer.
    if (!m_sceneFbo || m_sceneFbo == m_resolveFbo) return;
    GLuint into = m_resolveFbo;
    if (sceneScaled()) {
        // A multisampled blit cannot scale: the scene is resolved at its own size first.
        if (!m_sceneResolveFbo) {
            m_sceneTexture = MakeClampedTexture(m_width, m_height);
            gl.glGenFramebuffers(1, &m_sceneResolveFbo);
            gl.glBindFramebuffer(GL_FRAMEBUFFER, m_sceneResolveFbo);
            gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_sceneTexture, 0);
            gl.glBindTexture(GL_TEXTURE_2D, 0);
        }
        into = m_sceneResolveFbo;
    }
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_sceneFbo);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into);
    // Source and destination rectangles are equal, as a multisampled blit requires.
    gl.glBlitFramebuffer(0, 0, m_sceneSize.x, m_sceneSize.y, 0, 0, m_sceneSize.x, m_sceneSize.y, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
    // Leaves the window's framebuffer bound, so a caller that goes on drawing into this target
    // must call Bind first.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> GlRenderTarget::ReadPixels() const {
    const size_t row = size_t(m_width) * 4;
    std::vector<uint8_t> pixels(row * size_t(m_height));
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFbo);
    // Rows must be packed tightly to fit the vector: at width 3 a row is 12 bytes, which an
    // alignment of 8 would pad to 16.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows run bottom to top; images run top to bottom.
    std::vector<uint8_t> swap(row);
    // Swaps rows from both ends inwards. With a height of 5, rows 0 and 4 and rows 1 and 3 change
    // places, and row 2 stays.
    for (int y = 0; y < m_height / 2; ++y) {
        uint8_t* a = pixels.data() + size_t(y) * row;
        uint8_t* b = pixels.data() + size_t(m_height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return pixels;
}

}  // namespace platform
