#pragma once
// GlRenderTarget: an offscreen framebuffer the frame is drawn into: colour and depth with
// multisampling, resolved into a single-sample colour buffer that can be read back (screenshots,
// render tests) or copied to the window. Drawing into a framebuffer object rather than the
// window's own keeps images byte-identical across drivers.

#include "platform/sdl/gl/GlApi.h"

#include <cstdint>
#include <vector>

namespace platform {

class GlRenderTarget {
public:
    GlRenderTarget() = default;
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // (Re)makes the buffers for this size; `samples` is clamped to what the context offers
    // (1 or less: no multisampling). False, with one error line, when incomplete.
    bool Resize(int width, int height, int samples);
    void Release();

    // Makes this target the one drawn to, with the viewport over all of it.
    void Bind() const;
    // Resolves the multisampled buffer into the readable one.
    void Resolve() const;
    // Copies the resolved image into the window's framebuffer at (x, y, w, h), scaled.
    void BlitToWindow(int x, int y, int w, int h, int windowWidth, int windowHeight) const;
    // The resolved image as RGBA bytes, top row first.
    std::vector<uint8_t> ReadPixels() const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int samples() const { return m_samples; }

private:
    int m_width = 0;
    int m_height = 0;
    int m_samples = 0;
    GLuint m_drawFbo = 0;  // multisampled (or the resolve one when samples <= 1)
    GLuint m_colorRbo = 0;
    GLuint m_depthRbo = 0;
    GLuint m_resolveFbo = 0;
    GLuint m_resolveRbo = 0;
};

}  // namespace platform
