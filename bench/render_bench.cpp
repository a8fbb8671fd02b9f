// The GL render backend's main-thread time of one frame, from BeginFrame to its last draw call
// (before the resolve and the swap), on a hidden window's context: a stage-sized scene of
// instanced meshes in a dozen looks, particles and a UI, against an empty frame as the baseline.
// Skipped with the reason where no GL context can be made.

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/gl/GlApi.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

struct GlBench {
    std::unique_ptr<platform::SdlWindow> window;
    std::string reason;
    GlBench() {
        engine::Log::SetConsoleEnabled(false);
        window = platform::SdlWindow::Open({.title = "bench", .size = {16, 16}, .visible = false}, &reason);
        engine::Log::SetConsoleEnabled(true);
    }
};

GlBench& Gl() {
    static GlBench bench;
    return bench;
}

// `renderers` mesh renderers over 12 looks (3 meshes x 4 materials), spread along a track.
void BuildScene(int renderers) {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag(engine::Camera::kMainCameraTag);
    camera->AddComponent<engine::Camera>();
    camera->transform().SetPosition({0, 6, -8});
    camera->transform().SetEulerAngles({35, 0, 0});
    const char* meshes[] = {"cube", "sphere", "cylinder"};
    std::shared_ptr<engine::Material> materials[4];
    const char* names[] = {"Cream", "Red", "Graphite", "Violet"};
    for (int m = 0; m < 4; ++m) materials[m] = engine::Material::Create(names[m], {0.2f * float(m), 0.5f, 0.8f, 1.0f});
    for (int i = 0; i < renderers; ++i) {
        auto* r = engine::GameObject::Create("R")->AddComponent<engine::MeshRenderer>();
        r->SetMesh(meshes[i % 3]);
        r->SetSharedMaterial(materials[(i / 3) % 4]);
        r->transform().SetPosition({float(i % 5) - 2.0f, 0.0f, float(i / 5) * 0.8f});
    }
}

void FrameTime(benchmark::State& state) {
    GlBench& gl = Gl();
    if (!gl.window) {
        std::string message = "no GL context: ";
        message += gl.reason;
        state.SkipWithError(message.c_str());
        return;
    }
    platform::HeadlessPlatform headless({.workerThreads = 0});
    platform::SdlRenderBackend backend(*gl.window, &headless.fonts, false);
    std::string error;
    if (!backend.Init({.samples = 4, .assetRoot = {}, .offscreenSize = {720, 1280}}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Platform ports = headless.Ports();
    ports.render = &backend;
    engine::World world(ports);
    BuildScene(int(state.range(0)));
    world.Tick(1.0 / 60.0);  // meshes uploaded once, as in a running game
    platform::gl.glFinish();
    for (auto _ : state) {
        world.Tick(1.0 / 60.0);
        state.SetIterationTime(std::chrono::duration<double>(backend.lastDrawTime()).count());
        // Not timed: the GPU's work of the frame ends before the next begins.
        platform::gl.glFinish();
    }
    state.counters["drawCalls"] = backend.lastStats().meshDrawCalls;
}
// 0 renderers: the empty frame, the baseline.
BENCHMARK(FrameTime)->Arg(0)->Arg(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
