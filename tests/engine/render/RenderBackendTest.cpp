// The world hands every frame to the platform's render backend: the null backend of the
// headless platform counts what it was asked to draw.

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// The tests tick the fixture's world and then read the counters of its headless backend. Those
// counters are the only evidence of drawing, as nothing reaches a screen.
class RenderBackendTest : public test::WorldTest {
protected:
    platform::NullRenderBackend& backend() { return tw.headless.render; }
    // Gives the renderer a mesh because one without a mesh isn't drawn, as the "no mesh" object
    // below shows.
    MeshRenderer* MakeRenderer(const std::string& name) {
        auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
        r->SetMesh("cube");
        return r;
    }
};

TEST_F(RenderBackendTest, EveryFrameIsBegunAndEndedOnceEvenWithNothingToDraw) {
    Tick(3);
    EXPECT_EQ(backend().framesBegun(), 3u);
    EXPECT_EQ(backend().framesEnded(), 3u);
    // The backend must be outside a frame between ticks, and no call may have come out of order.
    EXPECT_FALSE(backend().inFrame());
    EXPECT_EQ(backend().orderFaults(), 0u);
    EXPECT_EQ(backend().lastFrame().meshes, 0u);
}

TEST_F(RenderBackendTest, TheFrameDrawsTheEnabledRenderersOnActiveObjectsAndTheLiveParticles) {
    MeshRenderer* first = MakeRenderer("first");
    // Starts at 1 because "first" is already there: 1 + 11 makes the 12 meshes expected below.
    for (int i = 1; i < 12; ++i) MakeRenderer("cube " + std::to_string(i));
    MakeRenderer("disabled")->SetEnabled(false);
    MakeRenderer("hidden")->gameObject().SetActive(false);
    GameObject::Create("no mesh")->AddComponent<MeshRenderer>();
    // A single burst of 5 with no steady emission, and a lifetime of 10 s that outlasts the test,
    // so the number of live particles is exactly 5.
    GameObject::Create("emitter")->AddComponent<ParticleSystem>(
        ParticleSystem::MainModule{.startLifetime = 10.0f, .startSpeed = 0.0f},
        ParticleSystem::EmissionModule{.rateOverTime = 0.0f, .bursts = {{.count = 5}}},
        ParticleSystem::ShapeModule{.angle = 0.0f, .radius = 0.0f});
    Tick();
    EXPECT_EQ(backend().lastFrame().sceneDraws, 1u);
    // The disabled renderer, the one on an inactive object and the one without a mesh are left
    // out.
    EXPECT_EQ(backend().lastFrame().meshes, 12u);
    EXPECT_EQ(backend().lastFrame().particles, 5u);
    EXPECT_EQ(backend().lastFrame().particleBatches, 1u);

    // Destruction happens before drawing: a renderer destroyed this frame is not drawn.
    Object::Destroy(&first->gameObject());
    Tick();
    EXPECT_EQ(backend().lastFrame().meshes, 11u);
    EXPECT_EQ(backend().orderFaults(), 0u);
}

TEST_F(RenderBackendTest, TheSceneIsSeenThroughTheMainCameraForTheSurfacesAspect) {
    MakeRenderer("cube");
    Tick();
    EXPECT_FALSE(backend().lastView().hasCamera) << "no camera yet: identity matrices";
    EXPECT_EQ(backend().lastView().view, glm::mat4(1.0f));

    GameObject* go = GameObject::Create("Main Camera");
    // The main camera is known by this tag, so the tag has to be set before the tick whose view is
    // checked.
    go->SetTag(Camera::kMainCameraTag);
    go->transform().SetPosition({0, 2, -10});
    auto* camera = go->AddComponent<Camera>();
    camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
    Tick();
    const RenderView& view = backend().lastView();
    EXPECT_TRUE(view.hasCamera);
    EXPECT_TRUE(backend().lastFrame().hadCamera);
    EXPECT_EQ(view.view, camera->ViewMatrix());
    // The aspect is width over height. The surface is 720 by 1280, upright, which gives 0.5625.
    EXPECT_EQ(view.projection, camera->ProjectionMatrix(720.0f / 1280.0f));
    EXPECT_EQ(view.clearColor, camera->backgroundColor);
}

// Uses no fixture, since the fixture's world comes with a backend. The inner block ends the world
// before the console is switched on again, so anything logged on the way out stays quiet.
TEST(RenderWithoutScreenTest, AWorldWithoutARenderBackendCollectsNothing) {
    Log::SetConsoleEnabled(false);
    {
        World world;
        auto* r = GameObject::Create("cube")->AddComponent<MeshRenderer>();
        r->SetMesh("cube");
        world.Tick(test::kFrame);
        // The renderer is enabled and has a mesh, so only the lack of a backend can leave this
        // list empty.
        EXPECT_TRUE(world.GetSystem<RenderScene>().meshes().empty());
    }
    Log::SetConsoleEnabled(true);
}

}  // namespace
