// The least a window of the game costs: the same window and GL context, a 720 x 1280 target with
// 4x multisampling cleared each frame, resolved, copied into the window and shown. The baseline
// of the game's start-up time and memory: it logs the time from the process start to the
// return of its first buffer swap, and at exit the spread of its frame times (frame start to the
// swap's return). Run: example_window_bare [FRAMES | --frames FRAMES] [--data-dir DIR] (0 frames:
// until closed). It keeps no data; --data-dir is taken and ignored, so that scripts timing the
// game and this baseline call both the same way.
#include "engine/core/Log.h"
#include "platform/sdl/ProcessStart.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/gl/GlApi.h"
#include "platform/sdl/gl/GlRenderTarget.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// The frame count from the command line, or -1 (after its error line) when an argument is unknown.
int FramesFromArguments(int argc, char** argv) {
    int frames = 120;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--frames" || arg == "--data-dir") && i + 1 < argc) {
            if (arg == "--frames") frames = std::atoi(argv[i + 1]);
            ++i;
        } else if (!arg.empty() && std::isdigit(static_cast<unsigned char>(arg[0]))) {
            frames = std::atoi(argv[i]);
        } else {
            engine::Log::Error("[example] unknown argument: {0}", arg);
            return -1;
        }
    }
    return frames;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = platform::ProcessStart().at;
    const int frames = FramesFromArguments(argc, argv);
    if (frames < 0) return 2;
    platform::WindowSettings settings;
    settings.title = "Bare window";
    settings.visible = std::getenv("DISPLAY") != nullptr;
    std::string error;
    auto window = platform::SdlWindow::Open(settings, &error);
    if (!window) {
        engine::Log::Error("[example] no window: {0}", error);
        return EXIT_FAILURE;
    }
    using platform::gl;
    platform::GlRenderTarget target;
    if (!target.Resize(720, 1280, 4) || !target.BindScene()) return EXIT_FAILURE;
    bool quit = false;
    std::vector<double> frameMs;
    for (int i = 0; (frames == 0 || i < frames) && !quit; ++i) {
        const auto frameStart = std::chrono::steady_clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
        target.BindScene();
        gl.glClearColor(0.75f, 0.90f, 1.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        target.Resolve();
        const glm::ivec2 size = window->DrawableSize();
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl.glViewport(0, 0, size.x, size.y);
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, target.resolveFramebuffer());
        gl.glBlitFramebuffer(0, 0, 720, 1280, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        window->Swap();
        const auto shown = std::chrono::steady_clock::now();
        if (frameMs.size() < (1u << 20))
            frameMs.push_back(std::chrono::duration<double, std::milli>(shown - frameStart).count());
        if (i == 0) {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            engine::Log::Info("[example] first frame shown {0:.1f} ms after start", ms);
        }
    }
    if (!frameMs.empty()) {
        std::sort(frameMs.begin(), frameMs.end());
        const size_t p95 = std::min(frameMs.size() - 1, frameMs.size() * 95 / 100);
        engine::Log::Info(
            "[example] {0} frames; frame to the swap's return: min {1:.3f} ms, median {2:.3f} ms, 95th percentile "
            "{3:.3f} ms",
            frameMs.size(), frameMs.front(), frameMs[frameMs.size() / 2], frameMs[p95]);
    }
    return EXIT_SUCCESS;
}
