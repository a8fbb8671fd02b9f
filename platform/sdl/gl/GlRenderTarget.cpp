#include "platform/sdl/gl/GlRenderTarget.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>

namespace platform {

GlRenderTarget::~GlRenderTarget() {
    Release();
}

void GlRenderTarget::Release() {
    if (!gl.glDeleteFramebuffers) return;
    if (m_drawFbo && m_drawFbo != m_resolveFbo) gl.glDeleteFramebuffers(1, &m_drawFbo);
    if (m_resolveFbo) gl.glDeleteFramebuffers(1, &m_resolveFbo);
    if (m_colorRbo) gl.glDeleteRenderbuffers(1, &m_colorRbo);
    if (m_depthRbo) gl.glDeleteRenderbuffers(1, &m_depthRbo);
    if (m_resolveRbo) gl.glDeleteRenderbuffers(1, &m_resolveRbo);
    m_drawFbo = m_resolveFbo = m_colorRbo = m_depthRbo = m_resolveRbo = 0;
    m_width = m_height = m_samples = 0;
}

bool GlRenderTarget::Resize(int width, int height, int samples) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    GLint maxSamples = 0;
    gl.glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::clamp(samples, 0, int(maxSamples));
    if (samples <= 1) samples = 0;
    if (width == m_width && height == m_height && samples == m_samples && m_resolveFbo) return true;
    Release();

    gl.glGenRenderbuffers(1, &m_resolveRbo);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, m_resolveRbo);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.glGenFramebuffers(1, &m_resolveFbo);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFbo);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_resolveRbo);

    if (samples > 0) {
        gl.glGenRenderbuffers(1, &m_colorRbo);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, m_colorRbo);
        gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        gl.glGenFramebuffers(1, &m_drawFbo);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorRbo);
    } else {
        m_drawFbo = m_resolveFbo;
    }
    gl.glGenRenderbuffers(1, &m_depthRbo);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, m_depthRbo);
    if (samples > 0)
        gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    else
        gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthRbo);

    const GLenum status = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        engine::Log::Error("[GlRenderTarget] framebuffer {0}x{1} with {2} samples is incomplete: 0x{3:x}", width,
                           height, samples, unsigned(status));
        Release();
        return false;
    }
    m_width = width;
    m_height = height;
    m_samples = samples;
    return true;
}

void GlRenderTarget::Bind() const {
    gl.glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
    gl.glViewport(0, 0, m_width, m_height);
}

void GlRenderTarget::Resolve() const {
    if (m_drawFbo == m_resolveFbo) return;
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawFbo);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFbo);
    gl.glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderTarget::BlitToWindow(int x, int y, int w, int h, int windowWidth, int windowHeight) const {
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.glViewport(0, 0, windowWidth, windowHeight);
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFbo);
    const GLenum filter = (w == m_width && h == m_height) ? GL_NEAREST : GL_LINEAR;
    gl.glBlitFramebuffer(0, 0, m_width, m_height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, filter);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> GlRenderTarget::ReadPixels() const {
    const size_t row = size_t(m_width) * 4;
    std::vector<uint8_t> pixels(row * size_t(m_height));
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFbo);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows run bottom to top; images run top to bottom.
    std::vector<uint8_t> swap(row);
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
