/*
 * Opens an SDL window with a GL context and fills the shared table gl with its entry points. Open
 * works in a fixed order: start video, choose the size, try each context kind, make the context
 * current, load gl. Each step fills a member of the window object, so a failure at any point lets
 * the destructor release just what was made. Swap then shows the frames and turns vertical sync on
 * after the first.
 */
#include "platform/sdl/SdlWindow.h"

#include "platform/sdl/gl/GlApi.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// SDL reads these when the window and the context are created, so they must be set before both.
// The reset keeps values of an earlier attempt from carrying over.
void SetContextAttributes(bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Multisampling happens in the renderer's own framebuffer; the window needs none.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

}  // namespace

void SdlWindow::PreferDriverThread() {
    // Returns even when the variable is set to an empty string, and then leaves MESA_DEBUG alone
    // as well.
    if (std::getenv("mesa_glthread")) return;
    setenv("mesa_glthread", "true", 1);
    setenv("MESA_DEBUG", "silent", 0);
}

glm::ivec2 SdlWindow::FitToScreen(glm::ivec2 wanted, glm::ivec2 usable) {
    if (usable.x <= 0 || usable.y <= 0 || wanted.x <= 0 || wanted.y <= 0) return wanted;
    // Leave room for the title bar and the panels.
    const float room = 0.92f;
    // The tighter side decides: 720 x 1280 on a usable 1920 x 1080 gives 1080 * 0.92 / 1280 =
    // 0.776, so the window is 559 x 994. The 1.0 keeps a large screen from enlarging it.
    const float scale = std::min({1.0f, usable.y * room / float(wanted.y), usable.x * room / float(wanted.x)});
    const float clamped = std::max(scale, 0.25f);
    return {std::max(1, int(wanted.x * clamped + 0.5f)), std::max(1, int(wanted.y * clamped + 0.5f))};
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // The hint only counts if it is set before the video subsystem starts.
        if (!settings.visible && !HasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video does not start");
        // Only video started here is shut down by the destructor; a subsystem that was already
        // running is left to its owner.
        window->m_ownsVideo = true;
    }

    glm::ivec2 size = settings.size;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.visible) {
        flags |= SDL_WINDOW_RESIZABLE;
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) size = FitToScreen(size, {usable.w, usable.h});
    } else {
        flags |= SDL_WINDOW_HIDDEN;
    }

#ifdef __EMSCRIPTEN__
    // WebGL 2 is GLES 3.0. The page's canvas has its size from the page (CSS): a resizable window
    // takes it, and its drawable follows it at the device pixel ratio.
    const bool contexts[] = {true};
#else
    const bool contexts[] = {false, true};
#endif
    // Each attempt makes a new window, because the GL attributes apply when the window is created.
    // A window without a context is destroyed and set to null, so after the loop a null m_window
    // means every attempt failed.
    for (bool es : contexts) {
        SetContextAttributes(es);
        window->m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            size.x, size.y, flags);
        if (!window->m_window) continue;
        window->m_context = SDL_GL_CreateContext(window->m_window);
        if (window->m_context) {
            window->m_es = es;
            break;
        }
        SDL_DestroyWindow(window->m_window);
        window->m_window = nullptr;
    }
    if (!window->m_window) return fail("no OpenGL 3.3 or GLES 3.0 context");
    SDL_GL_MakeCurrent(window->m_window, window->m_context);

    std::string missing;
    // Loading comes after the context is made current, and the gl calls below need the loaded
    // table.
    if (!gl.Load(window->m_es, &missing)) {
        if (error) *error = "the GL context lacks " + missing;
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);
    window->m_vsyncAfterFirstSwap = settings.visible && settings.vsync;
    auto text = [](GLenum name) {
        const GLubyte* s = gl.glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    window->m_description = std::string(window->m_es ? "GLES " : "GL ") + text(GL_VERSION) + ", " + text(GL_RENDERER);
    return window;
}

// The context goes before its window, and video last. Clearing gl drops entry points that belonged
// to the deleted context.
SdlWindow::~SdlWindow() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    gl = GlApi{};
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t SdlWindow::id() const {
    return SDL_GetWindowID(m_window);
}

glm::ivec2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return {w, h};
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(m_window);
    if (m_vsyncAfterFirstSwap) {
        SDL_GL_SetSwapInterval(1);
        m_vsyncAfterFirstSwap = false;
    }
}

}  // namespace platform
