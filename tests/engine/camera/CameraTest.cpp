#include "engine/anim/DollyCart.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/TestWorld.h"
#include "support/VecNear.h"

#include <cmath>

using namespace engine;

namespace {

::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    return test::Near(a, b, eps);
}

class CameraTest : public test::WorldTest {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
    }
    // A virtual camera at x = `x` whose field of view is `fov`.
    VirtualCamera* Virtual(const char* name, float x, float fov, int priority = 10) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({x, 0, 0});
        auto* v = go->AddComponent<VirtualCamera>();
        v->fieldOfView = fov;
        v->priority = priority;
        return v;
    }
    // The live camera after a frame, read off the real camera.
    float Shown() {
        Tick();
        return camera->fieldOfView;
    }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraTest, MainCameraIsTheTaggedActiveOne) {
    EXPECT_EQ(Camera::main(), camera);
    GameObject* other = GameObject::Create("Other");
    auto* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);  // untagged
    camera->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    other->SetTag("MainCamera");
    camera->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), second);  // the first enabled of the tagged ones
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), camera);
    Object::Destroy(camera);
    Tick();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, BrainTakesTheLiveVirtualCamera) {
    const float untouched = camera->fieldOfView;
    EXPECT_EQ(Shown(), untouched);  // none: the camera stays as it is
    VirtualCamera* a = Virtual("A", 1, 31);
    VirtualCamera* b = Virtual("B", 2, 32);
    EXPECT_EQ(Shown(), 32.0f);  // tie: the most recently switched on
    EXPECT_TRUE(Near(camera->transform().position(), {2, 0, 0}));
    EXPECT_EQ(brain->liveCamera(), b);

    VirtualCamera* c = Virtual("C", 3, 33, 20);
    EXPECT_EQ(Shown(), 33.0f);  // higher priority
    c->gameObject().SetActive(false);
    EXPECT_EQ(Shown(), 32.0f);  // the live one off: back to the best of the rest

    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(Shown(), 31.0f);  // switched on again: now the most recent
    b->priority = 11;
    EXPECT_EQ(Shown(), 32.0f);
    Object::Destroy(&b->gameObject());
    EXPECT_EQ(Shown(), 32.0f);  // destroyed at the end of that frame; the next frame shows A
    EXPECT_EQ(Shown(), 31.0f);
    c->gameObject().SetActive(true);
    EXPECT_EQ(Shown(), 33.0f);
    EXPECT_TRUE(Near(camera->transform().position(), {3, 0, 0}));
}

TEST_F(CameraTest, FollowAndLookAtWithOffsets) {
    GameObject* runner = GameObject::Create("Runner");
    GameObject* goal = GameObject::Create("Goal");
    goal->transform().SetPosition({0, 0, 50});
    VirtualCamera* v = Virtual("Rig", 0, 40);
    v->follow = &runner->transform();
    v->followOffset = {0, 5, -10};
    v->lookAt = &goal->transform();
    v->lookAtOffset = {0, 5, 0};
    runner->transform().SetPosition({2, 0, 10});
    Tick();
    EXPECT_TRUE(Near(camera->transform().position(), {2, 5, 0}));
    EXPECT_TRUE(Near(camera->transform().forward(), glm::normalize(glm::vec3(-2, 0, 50))));
    EXPECT_TRUE(Near(v->transform().position(), {2, 5, 0}));  // the virtual camera itself moved

    // The offset turns with the target in target space.
    v->lookAt = nullptr;
    v->followOffsetInTargetSpace = true;
    runner->transform().SetEulerAngles({0, 90, 0});
    Tick();
    EXPECT_TRUE(Near(camera->transform().position(), {2 - 10, 5, 10}));
    // A destroyed target leaves the camera where it was.
    Object::Destroy(runner);
    Tick();
    Tick();
    EXPECT_TRUE(Near(camera->transform().position(), {-8, 5, 10}));
}

TEST_F(CameraTest, CameraRidesACartInTheSameFrame) {
    auto* path = GameObject::Create("Track")->AddComponent<SmoothPath>();
    path->SetWaypoints({{0, 3, 0}, {0, 3, 100}});
    GameObject* rig = GameObject::Create("Rig");
    auto* cart = rig->AddComponent<DollyCart>();
    cart->path = path;
    cart->speed = 8.0f;
    rig->CreateChild("Cam")->AddComponent<VirtualCamera>();
    for (int frame = 1; frame <= 30; ++frame) {
        Tick();
        // Carts move in step 8, the brain follows in step 9: no frame of lag.
        ASSERT_TRUE(Near(camera->transform().position(), {0, 3, 8.0f * float(frame) / 60.0f})) << frame;
    }
}

TEST_F(CameraTest, BlendMovesBetweenCamerasOverTime) {
    brain->blendTime = 1.0f;
    Virtual("A", 0, 40);
    Tick();  // the first camera cuts in
    EXPECT_TRUE(Near(camera->transform().position(), {0, 0, 0}));
    Virtual("B", 10, 60, 20);
    Tick(30);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_TRUE(Near(camera->transform().position(), {5, 0, 0}));  // smoothstep(0.5) is 0.5
    EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-3f);
    Tick(30);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_TRUE(Near(camera->transform().position(), {10, 0, 0}));
    EXPECT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(CameraTest, ClonedRigFollowsItsOwnTarget) {
    GameObject* rig = GameObject::Create("Rig");
    GameObject* target = rig->CreateChild("Target");
    target->transform().SetLocalPosition({0, 0, 4});
    GameObject* outside = GameObject::Create("Outside");
    auto* v = rig->CreateChild("Cam")->AddComponent<VirtualCamera>();
    v->follow = &target->transform();
    v->lookAt = &outside->transform();
    v->priority = 3;
    GameObject* clone = GameObject::Instantiate(*rig);
    auto* cv = clone->Find("Cam")->GetComponent<VirtualCamera>();
    ASSERT_NE(cv, nullptr);
    EXPECT_EQ(cv->follow.Get(), &clone->Find("Target")->transform());
    EXPECT_EQ(cv->lookAt.Get(), &outside->transform());
    EXPECT_EQ(cv->priority, 3);
    EXPECT_GT(cv->activationOrder(), v->activationOrder());
    EXPECT_EQ(VirtualCamera::FindLive(), cv);  // same priority, switched on later
}

// Sideways follow on a rig's child: the local x eases towards the weighted target x, with the
// lag's time constant, and never trails it by more than the largest lag.
TEST_F(CameraTest, SidewaysFollowEasesTowardsTheTargetWithinTheLargestLag) {
    GameObject* runner = GameObject::Create("Runner");
    GameObject* rig = GameObject::Create("Rig");
    rig->transform().SetPosition({0, 5, -7});
    GameObject* cam = rig->CreateChild("Cam");
    auto* v = cam->AddComponent<VirtualCamera>();
    v->followX = &runner->transform();
    v->followXWeight = 0.5f;
    v->followXLag = 0.1f;
    v->followXMaxLag = 0.25f;
    Tick();
    EXPECT_FLOAT_EQ(cam->transform().localPosition().x, 0.0f);
    runner->transform().SetPosition({2, 0, 0});  // goal 1: the lag holds it at 1 - 0.25
    Tick();
    EXPECT_FLOAT_EQ(cam->transform().localPosition().x, 0.75f);
    runner->transform().SetPosition({1.2f, 0, 0});  // goal 0.6, within the lag: eased
    Tick();
    const float step = 1.0f - std::exp(-(1.0f / 60.0f) / 0.1f);
    EXPECT_NEAR(cam->transform().localPosition().x, 0.75f + (0.6f - 0.75f) * step, 1e-4f);
    runner->transform().SetPosition({0.2f, 0, 0});  // goal 0.1
    EXPECT_TRUE(Near(camera->transform().position(), {cam->transform().localPosition().x, 5, -7}));
    for (int i = 0; i < 120; ++i) Tick();
    EXPECT_NEAR(cam->transform().localPosition().x, 0.1f, 1e-3f);
    // Without a lag it keeps up at once.
    v->followXLag = 0.0f;
    runner->transform().SetPosition({-3, 0, 0});
    Tick();
    EXPECT_FLOAT_EQ(cam->transform().localPosition().x, -1.5f);
}

// A narrower screen than the horizontal field of view allows widens the vertical one; a wider
// screen keeps the camera's own.
TEST_F(CameraTest, AMinimumHorizontalFieldOfViewWidensTheViewOnNarrowScreens) {
    camera->fieldOfView = 50.0f;
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(9.0f / 19.5f), 50.0f);
    camera->minHorizontalFieldOfView = 30.0f;
    const float hAt916 = glm::degrees(2.0f * std::atan(std::tan(glm::radians(25.0f)) * 9.0f / 16.0f));
    ASSERT_LT(hAt916, 30.0f);
    for (const float aspect : {9.0f / 16.0f, 9.0f / 19.5f}) {
        const float v = camera->VerticalFieldOfView(aspect);
        const float h = glm::degrees(2.0f * std::atan(std::tan(glm::radians(v * 0.5f)) * aspect));
        EXPECT_GT(v, 50.0f) << aspect;
        EXPECT_NEAR(h, 30.0f, 1e-3f) << aspect;
    }
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(3.0f / 4.0f), 50.0f);
}

TEST_F(CameraTest, ProjectionLooksDownPlusZ) {
    camera->transform().SetPosition({0, 0, -5});
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 100.0f;
    const glm::mat4 vp = camera->ProjectionMatrix(1.0f) * camera->ViewMatrix();
    const glm::vec4 ahead = vp * glm::vec4(0, 0, 5, 1);
    const glm::vec4 behind = vp * glm::vec4(0, 0, -10, 1);
    EXPECT_GT(ahead.w, 0.0f);
    EXPECT_LT(behind.w, 0.0f);
    EXPECT_TRUE(Near(glm::vec3(ahead) / ahead.w * glm::vec3(1, 1, 0), {0, 0, 0}));
    const glm::vec4 nearPoint = vp * glm::vec4(0, 0, -4, 1);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-4f);
}

}  // namespace

namespace {

// Camera lists belong to their world: each new world starts with none, and counts virtual
// camera activations from zero, so one run replays the same whatever ran before it.
TEST(CameraLists, EachWorldStartsWithItsOwnEmptyLists) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        test::TestWorld tw;
        EXPECT_TRUE(Camera::allCameras().empty());
        EXPECT_EQ(Camera::main(), nullptr);
        EXPECT_EQ(VirtualCamera::FindLive(), nullptr);
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag(Camera::kMainCameraTag);
        auto* camera = go->AddComponent<Camera>();
        auto* a = GameObject::Create("A")->AddComponent<VirtualCamera>();
        auto* b = GameObject::Create("B")->AddComponent<VirtualCamera>();
        EXPECT_EQ(Camera::main(), camera);
        EXPECT_EQ(a->activationOrder(), 1u);
        EXPECT_EQ(b->activationOrder(), 2u);
        EXPECT_EQ(VirtualCamera::FindLive(), b);
    }
    EXPECT_TRUE(Camera::allCameras().empty());  // no world: no cameras
}

}  // namespace
