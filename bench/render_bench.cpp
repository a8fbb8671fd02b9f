// The GL render backend's main-thread time of one frame, from BeginFrame to its last draw call
// (the frame's one resolve and the swap come after it), on a hidden window's context: a
// stage-sized scene of instanced meshes in a dozen looks (three meshes, four materials, the
// colour per instance: three draw calls), and the same number of quads, against an empty frame
// as the baseline. "whole_frame_us" is the frame to the end of the driver's work. Skipped with
// the reason where no GL context can be made.
//
// On Mesa's llvmpipe a draw call shades and bins its vertices on the calling thread, so these
// figures are mostly the driver's vertex work (see the "vertices" counter), not the renderer's.
// The game asks Mesa to do that on a thread of its own (mesa_glthread=true, see
// SdlWindow::PreferDriverThread); run with it to see the calling thread's part then. The
// renderer's own part (sorting, the instance buffer it fills anew each frame, the GL calls
// through Mesa's state tracker) shows with GALLIUM_NOOP=1, which drops the driver's work.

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

#include <algorithm>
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

// `renderers` mesh renderers over 12 looks (3 meshes x 4 materials), or quads in 4 looks,
// spread along a track. Returns the vertices the frame shades.
size_t BuildScene(int renderers, bool quads) {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag(engine::Camera::kMainCameraTag);
    camera->AddComponent<engine::Camera>();
    camera->transform().SetPosition({0, 6, -8});
    camera->transform().SetEulerAngles({35, 0, 0});
    const char* stageMeshes[] = {"cube", "sphere", "cylinder"};
    const char* quadMeshes[] = {"quad", "quad", "quad"};
    const char* const* meshes = quads ? quadMeshes : stageMeshes;
    size_t vertices = 0;
    std::shared_ptr<engine::Material> materials[4];
    const char* names[] = {"Cream", "Red", "Graphite", "Violet"};
    for (int m = 0; m < 4; ++m) materials[m] = engine::Material::Create(names[m], {0.2f * float(m), 0.5f, 0.8f, 1.0f});
    for (int i = 0; i < renderers; ++i) {
        auto* r = engine::GameObject::Create("R")->AddComponent<engine::MeshRenderer>();
        r->SetMesh(meshes[i % 3]);
        r->SetSharedMaterial(materials[(i / 3) % 4]);
        r->transform().SetPosition({float(i % 5) - 2.0f, 0.0f, float(i / 5) * 0.8f});
        vertices += r->mesh() ? r->mesh()->vertexCount() : 0;
    }
    return vertices;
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
    const size_t vertices = BuildScene(int(state.range(0)), state.range(1) != 0);
    world.Tick(1.0 / 60.0);  // meshes uploaded once, as in a running game
    platform::gl.glFinish();
    double wholeFrames = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.Tick(1.0 / 60.0);
        state.SetIterationTime(std::chrono::duration<double>(backend.lastDrawTime()).count());
        // Not in the timed part: the GPU's work of the frame ends before the next begins.
        platform::gl.glFinish();
        wholeFrames += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    // The frame with the driver's work to the end (tick, draws, resolve and rasterising).
    state.counters["whole_frame_us"] = wholeFrames / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["drawCalls"] = backend.lastStats().meshDrawCalls;
    state.counters["vertices"] = double(vertices);
}
// {renderers, quads}: the empty frame (the baseline), 300 stage meshes, 300 quads.
BENCHMARK(FrameTime)
    ->ArgNames({"renderers", "quads"})
    ->Args({0, 0})
    ->Args({300, 0})
    ->Args({300, 1})
    ->UseManualTime()
    // A fixed count: the timed part is a small share of a frame, so a minimum time would run
    // far more frames than it needs.
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
