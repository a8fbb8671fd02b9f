/*
 * Drives four small behaviours frame by frame and checks the transform or the material they leave
 * behind. Each test attaches a behaviour to a new object, sets its parameters, advances the world
 * and compares the result with a hand-computed value. Expected values follow from frames at 1/60
 * s, except in the rotation test, which passes its own time step.
 */
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "framework/AddFloating.h"
#include "framework/AddRotation.h"
#include "framework/Billboard.h"
#include "framework/MaterialUVScroll.h"
#include "support/TestWorld.h"
#include "support/VecNear.h"

using namespace engine;

namespace {

using SmallBehaviourTest = test::WorldTest;

TEST_F(SmallBehaviourTest, FloatingRisesToHalfTheHeightThenSwingsBetweenTheExtremes) {
    auto* f = GameObject::Create("Cup")->AddComponent<TavikLib::AddFloating>();
    // With duration 2 a full down-and-up swing takes 2 s, so each leg is 60 frames. The first rise
    // is a shorter one, 0.5 s to half the height.
    f->SetFloatingHeight(1.0f);
    f->SetFloatingDuration(2.0f);
    const Transform& t = f->transform();
    // Frame (at 1/60 s) and the local y reached there: 0.5 s, 1.5 s, 2.5 s, 3.5 s.
    const std::pair<int, float> marks[] = {{30, 0.5f}, {90, -1.0f}, {150, 1.0f}, {210, -1.0f}};
    int frame = 0;
    for (const auto& [at, y] : marks) {
        // The marks are absolute frames, so only the difference from the last mark is ticked.
        Tick(at - frame);
        frame = at;
        EXPECT_NEAR(t.localPosition().y, y, 1e-4f) << "frame " << at;
    }
    f->SetFloatingHeight(2.0f);  // from the next leg on
    Tick(60);
    EXPECT_NEAR(t.localPosition().y, 2.0f, 1e-4f);
}

TEST_F(SmallBehaviourTest, RotationTurnsAQuarterPerSecondAtAnyFrameRate) {
    for (double dt : {1.0 / 60.0, 1.0 / 30.0}) {
        auto* r = GameObject::Create("Machine")->AddComponent<TavikLib::AddRotation>();
        r->SetRotateAngleSpeed({0, 90, 0});
        // Rounding guards the tick count against a quotient such as 59.999, which a plain cast
        // would cut to 59.
        for (int i = 0; i < int(std::lround(1.0 / dt)); ++i) world.Tick(dt);
        EXPECT_TRUE(test::Near(r->transform().forward(), glm::vec3(1, 0, 0), 1e-3f)) << "dt " << dt;
        Object::Destroy(&r->gameObject());
    }
}

TEST_F(SmallBehaviourTest, BillboardFacesTheMainCameraAndStaysUprightWithoutY) {
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({0, 5, -5});
    cam->transform().LookAt({0, 0, 0});
    auto* full = GameObject::Create("Sign")->AddComponent<TavikLib::Billboard>();
    auto* upright = GameObject::Create("Tree")->AddComponent<TavikLib::Billboard>();
    upright->SetEnableY(false);
    Tick();
    // Both boards stand at the origin, so the camera position normalized is the direction their
    // local -Z must take. Without Y the height of 5 drops out and (0, 0, -1) remains.
    const glm::vec3 toCamera = glm::normalize(glm::vec3(0, 5, -5));
    EXPECT_TRUE(test::Near(full->transform().rotation() * glm::vec3(0, 0, -1), toCamera, 1e-4f));
    EXPECT_TRUE(test::Near(upright->transform().rotation() * glm::vec3(0, 0, -1), glm::vec3(0, 0, -1), 1e-4f));
    EXPECT_TRUE(test::Near(upright->transform().up(), glm::vec3(0, 1, 0), 1e-4f));
}

TEST_F(SmallBehaviourTest, UvScrollGrowsTheSharedOffsetAndPutsItBackWhenDestroyed) {
    auto material = Material::Create("Belt");
    material->SetMainTextureOffset({0.25f, 0.5f});
    GameObject* go = GameObject::Create("Belt");
    auto* scroll = go->AddComponent<TavikLib::MaterialUVScroll>();
    scroll->SetTargetMaterial(material);
    scroll->SetScrollSpeed(0.5f, 0.0f);
    // 240 frames are 4 s, so x grows by 4 * 0.5 = 2 from 0.25 to 2.25; the offset is not wrapped
    // at 1.
    Tick(240);
    EXPECT_NEAR(material->mainTextureOffset().x, 2.25f, 1e-4f);
    EXPECT_NEAR(material->mainTextureOffset().y, 0.5f, 1e-6f);
    Object::Destroy(go);
    Tick();
    EXPECT_EQ(material->mainTextureOffset(), glm::vec2(0.25f, 0.5f));
}

}  // namespace
