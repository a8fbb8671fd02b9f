/*
 * Reads camera rigs from JSON text into detached templates and checks the resulting fields
 * together with the exact log. A registry filled by the fixture tells the SceneReader which
 * component types exist and how their fields are read. Bad fields are logged and keep their
 * defaults while the template is still built, so the tests check for a non-null template first and
 * then look at lines and values. The first test goes on to instantiate its template and run a
 * frame, which shows that references were remapped to the clone.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraComponents.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneReader.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class CameraDataTest : public test::WorldTest {
protected:
    // The registry is a member, so it is already constructed when this body fills it. Both calls
    // must come before any read, as the scenes here use types from them.
    CameraDataTest() {
        RegisterEngineComponents(registry);
        RegisterCameraComponents(registry);
    }
    ComponentRegistry registry;
};

TEST_F(CameraDataTest, RigReadsEveryFieldAndClonesFollowTheirOwnTargets) {
    // The two references to the player differ on purpose: "follow" names no component and "lookAt"
    // names Transform, yet both must resolve to the same transform.
    const char* text = R"({"name": "Rig", "children": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fields": {"fieldOfView": 45, "nearClipPlane": 0.5, "farClipPlane": 200,
                                          "backgroundColor": [1, 0.5, 0, 1]}},
            {"type": "CameraBrain", "fields": {"blendTime": 0.75}}]},
        {"name": "Player", "transform": {"position": [0, 0, 10]}},
        {"name": "Chase", "components": [{"type": "VirtualCamera", "fields": {
            "follow": {"ref": "/Rig/Player"}, "followOffset": [0, 4, -6], "followOffsetInTargetSpace": true,
            "lookAt": {"ref": "/Rig/Player", "component": "Transform"}, "lookAtOffset": [0, 1, 0],
            "fieldOfView": 50, "priority": 20}}]}]})";
    std::unique_ptr<GameObject> tmpl = SceneReader(registry).ReadTemplate(text, "Prefabs/Rig.prefab");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_THAT(log.Lines(), ElementsAre());

    // Run on the template and on its clone. Targets are looked up inside the rig passed in, so a
    // clone still pointing at the template's player fails.
    auto check = [](GameObject& rig) {
        const auto* cam = rig.Find("Main Camera")->GetComponent<Camera>();
        EXPECT_EQ(cam->fieldOfView, 45.0f);
        EXPECT_EQ(cam->nearClipPlane, 0.5f);
        EXPECT_EQ(cam->farClipPlane, 200.0f);
        EXPECT_EQ(cam->backgroundColor, glm::vec4(1, 0.5f, 0, 1));
        EXPECT_EQ(rig.Find("Main Camera")->GetComponent<CameraBrain>()->blendTime, 0.75f);
        const auto* v = rig.Find("Chase")->GetComponent<VirtualCamera>();
        EXPECT_EQ(v->follow.Get(), &rig.Find("Player")->transform());
        EXPECT_EQ(v->lookAt.Get(), &rig.Find("Player")->transform());
        EXPECT_EQ(v->followOffset, glm::vec3(0, 4, -6));
        EXPECT_TRUE(v->followOffsetInTargetSpace);
        EXPECT_EQ(v->lookAtOffset, glm::vec3(0, 1, 0));
        EXPECT_EQ(v->fieldOfView, 50.0f);
        EXPECT_EQ(v->priority, 20);
    };
    check(*tmpl);
    GameObject* copy = GameObject::Instantiate(*tmpl);
    check(*copy);

    // The live clone drives its real camera: it follows the clone's player.
    copy->Find("Player")->transform().SetPosition({3, 0, 10});
    Tick();
    EXPECT_EQ(Camera::main(), copy->Find("Main Camera")->GetComponent<Camera>());
    // The virtual camera's 50 replaces the 45 read for the real camera. One frame is enough
    // despite the blend time of 0.75, because the first live camera cuts in without a blend.
    EXPECT_EQ(Camera::main()->fieldOfView, 50.0f);
    const glm::vec3 p = Camera::main()->transform().position();
    // The player at (3, 0, 10) plus the offset (0, 4, -6) gives (3, 4, 4). The player is not
    // rotated, so the offset in target space equals the one in world space.
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.y, 4.0f, 1e-4f);
    EXPECT_NEAR(p.z, 4.0f, 1e-4f);
}

TEST_F(CameraDataTest, BadValuesGetOneLineEach) {
    // Each bad field fails in its own way: wrong type, wrong array length, a fraction for an
    // integer, a name in the wrong case, null, and a reference to a component that exists but is
    // not a Transform.
    const char* text = R"({"name": "Bad", "components": [
        {"type": "Camera", "fields": {"fieldOfView": "wide", "backgroundColor": [1, 0, 0], "farClipPlane": 300}},
        {"type": "VirtualCamera", "fields": {"follow": {"ref": "/Bad", "component": "Camera"}, "priority": 1.5,
                                             "Priority": 3}},
        {"type": "CameraBrain", "fields": {"blendTime": null}}]})";
    std::unique_ptr<GameObject> tmpl = SceneReader(registry).ReadTemplate(text, "Prefabs/Bad.prefab");
    ASSERT_NE(tmpl, nullptr);
    const std::string at = "[SceneData] Prefabs/Bad.prefab: object '/Bad', field ";
    // ElementsAre also fixes the order. Components come as written, but fields within one are
    // sorted by name with capitals first, so "Priority" precedes "priority". The reference error
    // comes last, after the plain fields of every component.
    EXPECT_THAT(log.Lines(),
                ElementsAre(at + "'Camera.backgroundColor': expected an array of 4 numbers, got an array",
                            at + "'Camera.fieldOfView': expected a number, got a string",
                            at + "'VirtualCamera.Priority': unknown field",
                            at + "'VirtualCamera.priority': expected an integer, got a number",
                            at + "'CameraBrain.blendTime': expected a number, got null",
                            at + "'VirtualCamera.follow': path '/Bad': component 'Camera' is not a Transform"));
    const auto* cam = tmpl->GetComponent<Camera>();
    // A valid field is kept even when its neighbours are refused.
    EXPECT_EQ(cam->farClipPlane, 300.0f);
    // Compared with a fresh Camera, so the test holds if the default changes.
    EXPECT_EQ(cam->fieldOfView, Camera{}.fieldOfView);
    // Neither bad entry leaks in: 1.5 is not cut to 1, and the 3 under "Priority" is not taken for
    // this field.
    EXPECT_EQ(tmpl->GetComponent<VirtualCamera>()->priority, VirtualCamera{}.priority);
    EXPECT_EQ(tmpl->GetComponent<VirtualCamera>()->follow.Get(), nullptr);
}

TEST_F(CameraDataTest, ProjectionValuesOutOfRangeAreRefused) {
    // 0 and 180 are the limits themselves, which shows that both ends of the field of view range
    // are excluded, as is zero for the near plane.
    const char* text = R"({"name": "Bad", "components": [
        {"type": "Camera", "fields": {"fieldOfView": 180, "nearClipPlane": 0, "farClipPlane": -5}},
        {"type": "VirtualCamera", "fields": {"fieldOfView": 0}}]})";
    std::unique_ptr<GameObject> tmpl = SceneReader(registry).ReadTemplate(text, "Prefabs/Bad.prefab");
    ASSERT_NE(tmpl, nullptr);
    const std::string at = "[SceneData] Prefabs/Bad.prefab: object '/Bad', field ";
    EXPECT_THAT(log.Lines(),
                ElementsAre(at + "'Camera.farClipPlane': farClipPlane must be above zero, got -5",
                            at + "'Camera.fieldOfView': fieldOfView must be between 0 and 180 degrees, got 180",
                            at + "'Camera.nearClipPlane': nearClipPlane must be above zero, got 0",
                            at + "'VirtualCamera.fieldOfView': fieldOfView must be between 0 and 180 degrees, got 0"));
    const auto* cam = tmpl->GetComponent<Camera>();
    EXPECT_EQ(cam->fieldOfView, Camera{}.fieldOfView);
    EXPECT_EQ(cam->nearClipPlane, Camera{}.nearClipPlane);
    EXPECT_EQ(cam->farClipPlane, Camera{}.farClipPlane);
}

}  // namespace
