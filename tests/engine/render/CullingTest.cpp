// A frame draws what its main camera can see: mesh renderers and particle systems wholly outside
// the camera's frustum are left out of the lists the render backend receives.

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "support/TestWorld.h"

#include <set>
#include <string>

using namespace engine;

namespace {

// Each test fills the world, calls Tick to run a frame, then compares the lists in RenderScene
// with what the backend received. The Tick has to come after the last change for that change to be
// in the frame being checked.
class CullingTest : public test::WorldTest {
protected:
    platform::NullRenderBackend& backend() { return tw.headless.render; }

    // At the origin looking along +Z: fov 60, 720 x 1280. At 10 units ahead the view reaches
    // 3.25 to each side and 5.77 up and down.
    Camera* MakeCamera() {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag(Camera::kMainCameraTag);
        return go->AddComponent<Camera>();
    }
    // The cube mesh is one unit wide, so the box reaches half its scale to each side of position:
    // a scale of 70 at x = 30 spans -5 to 65.
    MeshRenderer* MakeCube(const std::string& name, glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
        auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
        r->SetMesh("cube");
        r->transform().SetPosition(position);
        r->transform().SetLocalScale(scale);
        return r;
    }
    // A set makes the order of the list irrelevant, but two drawn objects with the same name would
    // count once and fail the comparison with the backend's count. Names within a test must
    // therefore differ.
    std::set<std::string> Drawn() {
        std::set<std::string> names;
        for (const MeshDraw& d : world.GetSystem<RenderScene>().meshes()) names.insert(d.renderer->gameObject().name());
        EXPECT_EQ(backend().lastFrame().meshes, names.size()) << "the backend is handed the same list";
        return names;
    }
};

TEST_F(CullingTest, OnlyTheMeshesTheCameraCanSeeAreDrawn) {
    struct Case {
        const char* name;
        glm::vec3 position;
        glm::vec3 scale;
        bool drawn;
    };
    // The view reaches 3.25 to the side at z = 10. The cube at x = 3.6 starts at 3.1 and is drawn,
    // while the one at 4.5 starts at 4.0, beyond even the 3.41 reached at its far face, z = 10.5.
    // The long boxes are 60 deep: centred on z = -40 one ends at -10, behind the camera, and
    // centred on -25 it ends at 5, in front of it.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, glm::vec3(1), true},
        {"behind", {0, 0, -10}, glm::vec3(1), false},
        {"beside", {50, 0, 10}, glm::vec3(1), false},
        {"above", {0, 20, 10}, glm::vec3(1), false},
        {"beyond the far plane", {0, 0, 1100}, glm::vec3(1), false},
        {"past the edge", {4.5f, 0, 10}, glm::vec3(1), false},
        {"across the edge", {3.6f, 0, 10}, glm::vec3(1), true},
        {"centre outside, crossing the view", {30, 0, 10}, {70, 1, 1}, true},
        {"around the camera", {0, 0, 0}, glm::vec3(5), true},
        {"long, behind", {0, 0, -40}, {1, 1, 60}, false},
        {"long, from behind into the view", {0, 0, -25}, {1, 1, 60}, true},
    };
    MakeCamera();
    std::set<std::string> expected;
    for (const Case& c : cases) {
        MakeCube(c.name, c.position, c.scale);
        if (c.drawn) expected.insert(c.name);
    }
    Tick();
    EXPECT_EQ(Drawn(), expected);
}

TEST_F(CullingTest, WhatIsDrawnFollowsTheCameraAndMovingObjects) {
    Camera* camera = MakeCamera();
    MakeCube("ahead", {0, 0, 10});
    MakeCube("behind", {0, 0, -10});
    // A child whose parent moves: its world box follows the parent.
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({0, 0, -20});
    MeshRenderer* child = MakeCube("child", {0, 0, -20});
    // Parenting keeps the child's world position of z = -20, so its offset from the parent becomes
    // zero and it later lands wherever the parent is moved.
    child->transform().SetParent(&parent->transform());
    Tick();
    EXPECT_EQ(Drawn(), (std::set<std::string>{"ahead"}));

    camera->transform().SetEulerAngles({0, 180, 0});
    Tick();
    EXPECT_EQ(Drawn(), (std::set<std::string>{"behind", "child"}));

    parent->transform().SetPosition({0, 0, 20});
    Tick();
    EXPECT_EQ(Drawn(), (std::set<std::string>{"behind"}));

    camera->transform().SetEulerAngles({0, 0, 0});
    camera->fieldOfView = 170.0f;
    // From z = -5 the cube at z = -10 is still behind the camera, so even a view of 170 degrees
    // must leave it out.
    camera->transform().SetPosition({0, 0, -5});
    Tick();
    EXPECT_EQ(Drawn(), (std::set<std::string>{"ahead", "child"}));
}

TEST_F(CullingTest, WithoutACameraNothingIsCulled) {
    MakeCube("ahead", {0, 0, 10});
    MakeCube("behind", {0, 0, -10});
    Tick();
    EXPECT_EQ(Drawn(), (std::set<std::string>{"ahead", "behind"}));
}

TEST_F(CullingTest, AParticleSystemOutsideTheViewIsLeftOutWithItsParticles) {
    struct Emitter {
        glm::vec3 position;
        int count;
        bool drawn;
    };
    const Emitter emitters[] = {
        {{0, 0, 10}, 3, true},
        {{0, 0, -10}, 5, false},
        {{40, 0, 10}, 7, false},
        {{3.6f, 0, 10}, 4, true},  // the centre is past the edge, the quads reach into the view
    };
    MakeCamera();
    world.GetSystem<RenderScene>();  // otherwise made with the first mesh renderer
    size_t expected = 0;
    for (const Emitter& e : emitters) {
        // Zero speed, radius and rate leave one burst of a known size sitting at the emitter, and
        // the 10 second lifetime keeps it alive through the Tick.
        auto* ps = GameObject::Create("emitter")->AddComponent<ParticleSystem>(
            ParticleSystem::MainModule{.startLifetime = 10.0f, .startSpeed = 0.0f, .startSize = 1.0f},
            ParticleSystem::EmissionModule{.rateOverTime = 0.0f, .bursts = {{.count = e.count}}},
            ParticleSystem::ShapeModule{.angle = 0.0f, .radius = 0.0f});
        ps->transform().SetPosition(e.position);
        if (e.drawn) expected += size_t(e.count);
    }
    Tick();
    EXPECT_EQ(backend().lastFrame().particles, expected);
    // The particle total alone is not enough: 3 + 4 = 7 is also what the third emitter would give
    // by itself, but in one batch instead of two.
    EXPECT_EQ(backend().lastFrame().particleBatches, 2u);
    const RenderScene& scene = world.GetSystem<RenderScene>();
    // The batches index into one shared particle list through first and count. Particles of the
    // emitter at z = -10 would show up here with a negative z.
    for (const ParticleBatch& b : scene.particleBatches())
        for (uint32_t i = b.first; i < b.first + b.count; ++i)
            EXPECT_GT(scene.particles()[i].position.z, 0.0f) << "a batch holds its own system's particles";
}

}  // namespace
