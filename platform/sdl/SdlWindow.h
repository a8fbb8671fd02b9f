#pragma once
// SdlWindow: an SDL2 window with its OpenGL context (desktop GL 3.3 core, else GLES 3.0) and
// the GL entry points loaded. A visible window is portrait, resizable and fitted to the screen's
// height; a hidden one (with SDL's offscreen video driver where there is no display) serves
// headless screenshots and render tests.

#include <glm/vec2.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

struct WindowSettings {
    std::string title = "Skillet Run";
    glm::ivec2 size{720, 1280};  // asked for; a visible window shrinks to fit the screen
    bool visible = true;
    bool vsync = true;
};

class SdlWindow {
public:
    // Starts SDL's video (the offscreen driver for a hidden window when no display is set) and
    // opens the window. Null, with the reason in *error, when either fails.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return m_window; }
    uint32_t id() const;
    // The drawable size in pixels (can differ from the window size on high-density screens).
    glm::ivec2 DrawableSize() const;
    glm::ivec2 WindowSize() const;
    // Shows the back buffer. The first swap does not wait for the vertical sync; the ones after do
    // when the settings ask for it.
    void Swap();
    bool IsEs() const { return m_es; }
    // "GL 4.5 (Core Profile) Mesa 22.3.6, llvmpipe (...)".
    const std::string& description() const { return m_description; }

    // Asks Mesa's GL drivers to run their work (for a software rasteriser: the vertex shading and
    // triangle set-up of every draw call) on a thread of their own, so the calling thread only
    // queues the calls; other drivers ignore it. A value already in the environment is kept.
    // Mesa announces an option set through the environment on stderr ("ATTENTION: default value
    // of option mesa_glthread overridden by environment."): for the one set here, MESA_DEBUG is
    // set to "silent" unless given (Mesa's own debug output is off without MESA_DEBUG anyway).
    // Call before any thread starts and before the first window (it sets environment variables).
    static void PreferDriverThread();

    // The window size for a screen `usable` pixels tall: the wanted size scaled down to fit
    // with a margin, keeping the aspect, never smaller than a quarter.
    static glm::ivec2 FitToScreen(glm::ivec2 wanted, glm::ivec2 usable);

private:
    SdlWindow() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_es = false;
    bool m_vsyncAfterFirstSwap = false;
    bool m_ownsVideo = false;
    std::string m_description;
};

}  // namespace platform
