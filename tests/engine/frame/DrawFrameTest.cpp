// A world without a render backend collects nothing to draw while it runs; DrawFrame draws the
// state its last frame left into a backend given for that call, exactly as a world that drew
// every frame last drew it, and runs no frame.

#include "engine/camera/Camera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

#include <string>

using namespace engine;

namespace {

class Updates : public Behaviour {
public:
    std::unique_ptr<Component> Clone() const override { return CloneAs<Updates>(); }
    int count = 0;

protected:
    void Update() override { ++count; }
};

// The same small scene in the current world: a camera, cubes in view and out of it (one of them
// destroyed in the last frame), a burst of particles that moves and a canvas with a visible and a
// transparent image, and a behaviour counting its updates.
void Build() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag(Camera::kMainCameraTag);
    camera->AddComponent<Camera>();
    const glm::vec3 places[] = {{0, 0, 10}, {1, 0, 12}, {-1, 1, 9}, {0, 0, -10}, {50, 0, 10}};
    for (const glm::vec3& p : places) {
        auto* cube = GameObject::Create("cube")->AddComponent<MeshRenderer>();
        cube->SetMesh("cube");
        cube->transform().SetPosition(p);
    }
    GameObject::Create("emitter")
        ->AddComponent<ParticleSystem>(ParticleSystem::MainModule{.startLifetime = 10.0f, .startSpeed = 1.0f},
                                       ParticleSystem::EmissionModule{.rateOverTime = 30.0f, .bursts = {{.count = 5}}},
                                       ParticleSystem::ShapeModule{.angle = 10.0f, .radius = 0.0f})
        ->transform()
        .SetPosition({0, 0, 10});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (const float alpha : {1.0f, 0.0f}) {
        GameObject* element = canvas->CreateChild("image");
        element->AddComponent<RectTransform>()->SetFixed({0, 0}, {100, 100}, {360, 640});
        element->AddComponent<Image>()->SetColor({1, 1, 1, alpha});
    }
    GameObject::Create("counter")->AddComponent<Updates>();
}

// Runs `frames` frames, destroying one cube in view before the last.
void RunFrames(World& world, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (i == frames - 1) {
            const WorldScope current(world);
            for (Scene s : world.Scenes())
                for (GameObject* root : s.RootObjects())
                    if (root->name() == "cube" && root->transform().position().z == 12.0f) Object::Destroy(root);
        }
        world.Tick(test::kFrame);
    }
}

TEST(DrawFrameTest, DrawsWhatTheLastFrameDrewIntoTheBackendGivenAndRunsNoFrame) {
    engine::Log::SetConsoleEnabled(false);
    constexpr int kFrames = 40;
    // A world that draws every frame through its headless platform's backend.
    platform::HeadlessPlatform drawing;
    World drawn(drawing.Ports());
    Build();
    RunFrames(drawn, kFrames);
    // The same world without a render backend, drawn once at the end.
    platform::HeadlessPlatform quiet;
    engine::Platform ports = quiet.Ports();
    ports.render = nullptr;
    World undrawn(ports);
    Build();
    RunFrames(undrawn, kFrames);
    platform::NullRenderBackend counter;
    EXPECT_EQ(quiet.render.framesBegun(), 0u) << "a world without a backend draws nothing";
    undrawn.DrawFrame(counter);

    const platform::DrawCounts& want = drawing.render.lastFrame();
    const platform::DrawCounts& got = counter.lastFrame();
    ASSERT_EQ(want.meshes, 2u) << "the scene is not what the test means";
    ASSERT_GT(want.particles, 5u);
    ASSERT_EQ(want.uiItems, 1u);
    struct Field {
        const char* name;
        size_t want;
        size_t got;
    };
    const Field fields[] = {
        {"scene draws", want.sceneDraws, got.sceneDraws},
        {"meshes", want.meshes, got.meshes},
        {"mesh batches", want.meshBatches, got.meshBatches},
        {"particles", want.particles, got.particles},
        {"particle batches", want.particleBatches, got.particleBatches},
        {"camera", want.hadCamera, got.hadCamera},
        {"UI draws", want.uiDraws, got.uiDraws},
        {"UI canvases", want.uiCanvases, got.uiCanvases},
        {"UI items", want.uiItems, got.uiItems},
    };
    for (const Field& f : fields) EXPECT_EQ(f.got, f.want) << f.name;
    EXPECT_EQ(counter.framesBegun(), 1u);
    EXPECT_EQ(counter.framesEnded(), 1u);
    EXPECT_EQ(counter.orderFaults(), 0u);

    // No frame ran: no update, the same frame count; the backend was the call's only.
    const WorldScope current(undrawn);
    const uint64_t frames = Time::frameCount();
    int updates = -1;
    for (Scene s : undrawn.Scenes())
        for (GameObject* root : s.RootObjects())
            if (const auto* u = root->GetComponent<Updates>()) updates = u->count;
    EXPECT_EQ(updates, kFrames);
    undrawn.DrawFrame(counter);
    EXPECT_EQ(Time::frameCount(), frames);
    undrawn.Tick(test::kFrame);
    EXPECT_EQ(counter.framesBegun(), 2u);
    EXPECT_EQ(quiet.render.framesBegun(), 0u);
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
