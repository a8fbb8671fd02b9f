// scene_frames_fuzz: any text as a scene file with every engine component type registered,
// built on the headless platform and then run for three dozen frames, so that what hostile
// content costs a frame (piles of overlapping colliders, emitters, animators, sources) is reached,
// not only what it costs to read. libFuzzer's -timeout is the time limit of one input.

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/camera/CameraComponents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneReader.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "platform/headless/HeadlessPlatform.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

constexpr int kFrames = 36;

engine::ComponentRegistry& Registry() {
    static engine::ComponentRegistry registry;
    return registry;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    engine::ComponentRegistry& reg = Registry();
    engine::RegisterEngineComponents(reg);
    engine::RegisterAnimComponents(reg);
    engine::RegisterCameraComponents(reg);
    engine::RegisterAudioComponents(reg);
    engine::RegisterParticleComponents(reg);
    engine::RegisterPhysicsComponents(reg);
    engine::RegisterRenderComponents(reg);
    engine::RegisterUiComponents(reg);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::HeadlessPlatform headless({.workerThreads = 0});
    engine::World world(headless.Ports());
    engine::InstallSceneFileLoader(
        world, Registry(), [&](const std::string&, std::string&) -> std::optional<std::string> { return text; }, {});
    world.LoadScene("Fuzz");
    for (int frame = 0; frame < kFrames; ++frame) world.Tick(1.0 / 60);
    return 0;
}
