/*
 * Feeds JSON text to SceneReader and checks what the physics components hold afterwards: in a
 * scene played frame by frame, in two clones of a template, and in templates with one bad entry
 * each. The fixture fills the registry first, since the JSON names its types and fields by the
 * registered strings, and gives the world the clone table for Instantiate. The played scene proves
 * values by their effect, the step at which a moving sphere enters a zone; the other tests read
 * them back through getters. Good data must leave the log empty, bad data exactly one line.
 */
#include "engine/physics/PhysicsComponents.h"

#include "PhysicsTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneReader.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Moves its object by `step` every frame and notes where it stood when it entered a trigger.
class Mover : public Behaviour {
public:
    glm::vec3 step{0.0f};
    // The cup starts at z = 0 and only moves up, so -1 can't be a real position: it means no Enter
    // came.
    float enteredAtZ = -1.0f;
    void Update() override { transform().SetPosition(transform().position() + step); }
    void OnTriggerEnter(Collider&) override { enteredAtZ = transform().position().z; }
};

// Holds a reference to a collider.
class Watcher : public Behaviour {
public:
    Watcher() : Behaviour(FrameHooks::None) {}
    // Typed as the base class, so it can refer to a collider of another kind; the template below
    // points it at a BoxCollider.
    Ref<Collider> watched;
};

class PhysicsDataTest : public test::WorldTest {
protected:
    PhysicsDataTest() {
        RegisterEngineComponents(registry);
        RegisterPhysicsComponents(registry);
        registry.Add<Mover>("Mover").Field("step", &Mover::step);
        registry.Add<Watcher>("Watcher").Field("watched", &Watcher::watched);
        // Registered without fields, so scene data can create a recorder but not give it a list; a
        // test sets `out` by hand.
        registry.Add<test::PhysicsRecorder>("PhysicsRecorder");
        world.SetCloneTable(&registry.cloneTable());  // templates read here are instantiated here
    }
    ComponentRegistry registry;
    std::vector<std::string> calls;
};

// The zone spans z 9..11 and y 4..6 only through its size and centre; the cup's sphere reaches
// it only through its radius and centre. With any of them left at its default, the cup enters
// at another step or never; with the trigger flag lost, two body-less solids never meet.
TEST_F(PhysicsDataTest, SceneTriggerZoneMeetsABodylessMoverWithTheValuesRead) {
    // The Sleeper's box sits in the middle of the zone. If its "enabled": false were lost, the
    // zone would report it in the first step, long before the cup arrives, and enteredAtZ would
    // still be -1.
    const char* text = R"({"objects": [
        {"name": "Zone", "transform": {"position": [0, 0, 10]}, "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 5, 0], "size": [4, 2, 2]}},
            {"type": "PhysicsRecorder"}]},
        {"name": "Sleeper", "transform": {"position": [0, 5, 10]}, "components": [
            {"type": "BoxCollider", "enabled": false}]},
        {"name": "Cup", "components": [
            {"type": "SphereCollider", "fields": {"center": [0, 5, 0], "radius": 1.5}},
            {"type": "Mover", "fields": {"step": [0, 0, 1]}},
            {"type": "PhysicsRecorder"}]}]})";
    const SceneReadResult result = SceneReader(registry).ReadScene(text, "Scenes/Zone.scene");
    EXPECT_EQ(result.errors, 0u);
    EXPECT_THAT(log.Lines(), ElementsAre());

    // The indices below rely on the roots standing in the order of the JSON list: Zone, Sleeper,
    // Cup.
    const std::vector<GameObject*> roots = Scenes::GetActive().RootObjects();
    ASSERT_EQ(roots.size(), 3u);
    GameObject* zone = roots[0];
    GameObject* cup = roots[2];
    const auto* box = zone->GetComponent<BoxCollider>();
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(box->center(), glm::vec3(0, 5, 0));
    EXPECT_EQ(box->size(), glm::vec3(4, 2, 2));
    EXPECT_TRUE(box->IsRegistered());
    EXPECT_FALSE(roots[1]->GetComponent<BoxCollider>()->IsRegistered());
    const auto* sphere = cup->GetComponent<SphereCollider>();
    EXPECT_FALSE(sphere->IsTrigger());
    EXPECT_EQ(sphere->radius(), 1.5f);
    // With no body on the cup, the zone's trigger flag alone lets the two meet.
    EXPECT_EQ(sphere->attachedRigidbody(), nullptr);

    // Both recorders share one list and must have it before the first tick, or the Enter would go
    // unrecorded.
    zone->GetComponent<test::PhysicsRecorder>()->out = &calls;
    cup->GetComponent<test::PhysicsRecorder>()->out = &calls;
    // |z - 10| < 1 + 1.5: inside from z = 8 to z = 12.
    ASSERT_TRUE(tw.TickUntil([&] { return !calls.empty(); }, 20));
    // At z = 8 the distance 2 is below 2.5. With a default zone size of 1 the reach would be 0.5 +
    // 1.5 = 2, which only touches at 8, so the cup would enter at 9; a default radius of 0.5 gives
    // 9 as well. Whole steps are exact in floats, so plain equality holds.
    EXPECT_EQ(cup->GetComponent<Mover>()->enteredAtZ, 8.0f);
    ASSERT_EQ(calls.size(), 2u);
    // The frame number is cut from the first line, so the check demands that both sides hear in
    // the same frame without fixing which one.
    const std::string frame = calls[0].substr(0, calls[0].find(' '));
    EXPECT_THAT(calls, ::testing::UnorderedElementsAre(frame + " Zone enter Cup", frame + " Cup enter Zone"));
    // Five unit steps take the cup from 8 to 13: at 12 the distance 2 is still inside, at 13 it is
    // 3 and outside.
    Tick(5);
    EXPECT_EQ(calls.size(), 4u) << "both exit once the cup is past z = 12; the disabled box stays out";
}

TEST_F(PhysicsDataTest, ClonesOfATemplateKeepTheColliderAndBodyValues) {
    // The numbers differ from the defaults (mass 1, drag 0, bounciness 0.1, friction 0.4,
    // direction 1), so a value dropped in reading or cloning shows up.
    const char* text = R"({"name": "Cart", "components": [
          {"type": "CapsuleCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "radius": 0.3,
                                                 "height": 3, "direction": 2}},
          {"type": "Rigidbody", "fields": {"mass": 3, "velocity": [0, 0, 4], "useGravity": false,
                                           "isKinematic": true, "drag": 0.5, "bounciness": 0.8, "friction": 0.2}},
          {"type": "Watcher", "fields": {"watched": {"ref": "/Cart/Lid", "component": "Collider"}}}],
        "children": [{"name": "Lid", "components": [
          {"type": "BoxCollider", "enabled": false, "fields": {"size": [1, 0.1, 1]}}]}]})";
    std::unique_ptr<GameObject> tmpl = SceneReader(registry).ReadTemplate(text, "Prefabs/Cart.prefab");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_THAT(log.Lines(), ElementsAre());

    // The second round shows that making one clone leaves the template fit for another.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        GameObject* cart = GameObject::Instantiate(*tmpl);
        const auto* capsule = cart->GetComponent<CapsuleCollider>();
        ASSERT_NE(capsule, nullptr);
        EXPECT_TRUE(capsule->IsTrigger());
        EXPECT_EQ(capsule->center(), glm::vec3(0, 1, 0));
        EXPECT_EQ(capsule->radius(), 0.3f);
        EXPECT_EQ(capsule->height(), 3.0f);
        EXPECT_EQ(capsule->direction(), 2);
        EXPECT_TRUE(capsule->IsRegistered());
        const auto* body = cart->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        // The body must be the one on this clone, not the template's.
        EXPECT_EQ(capsule->attachedRigidbody(), body);
        EXPECT_EQ(body->mass(), 3.0f);
        EXPECT_EQ(body->velocity(), glm::vec3(0, 0, 4));
        EXPECT_FALSE(body->useGravity());
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_EQ(body->drag(), 0.5f);
        EXPECT_EQ(body->bounciness(), 0.8f);
        EXPECT_EQ(body->friction(), 0.2f);
        // Looked up through the clone, so the last check fails if `watched` still names the
        // template's lid.
        const auto* lid = cart->Find("Lid")->GetComponent<BoxCollider>();
        EXPECT_EQ(lid->size(), glm::vec3(1, 0.1f, 1));
        EXPECT_FALSE(lid->enabled());
        EXPECT_FALSE(lid->IsRegistered());
        EXPECT_EQ(cart->GetComponent<Watcher>()->watched.Get(), lid) << "the reference follows into the clone";
    }
}

// One row of the table: a faulty component, the complaint it must cause and the value that must
// remain.
struct BadValue {
    const char* component;  // one component object
    const char* line;       // the error line after "object '/Thing', field "
    // Reads the affected value as a float so that one table serves numbers, integers and flags.
    // Null where no component gets created and there is nothing to read.
    float (*kept)(const GameObject&);
    float expected;
};

// This getter and those below use the component without a null check, so a row may name one only
// if its component is still created despite the bad entry.
float Mass(const GameObject& g) {
    return g.GetComponent<Rigidbody>()->mass();
}
float Drag(const GameObject& g) {
    return g.GetComponent<Rigidbody>()->drag();
}
float Bounciness(const GameObject& g) {
    return g.GetComponent<Rigidbody>()->bounciness();
}
float Friction(const GameObject& g) {
    return g.GetComponent<Rigidbody>()->friction();
}
float Direction(const GameObject& g) {
    return float(g.GetComponent<CapsuleCollider>()->direction());
}
float Radius(const GameObject& g) {
    return g.GetComponent<SphereCollider>()->radius();
}
// The short array [1, 2] would put 2 into y, so y shows whether part of it was taken over.
float SizeY(const GameObject& g) {
    return g.GetComponent<BoxCollider>()->size().y;
}
float Trigger(const GameObject& g) {
    return g.GetComponent<BoxCollider>()->IsTrigger() ? 1.0f : 0.0f;
}
float SphereOn(const GameObject& g) {
    return g.GetComponent<SphereCollider>()->enabled() ? 1.0f : 0.0f;
}

TEST_F(PhysicsDataTest, BadValuesGiveOneLineEachAndKeepTheDefault) {
    // The rows mix values out of range, wrong JSON types and unknown keys. In all but the last the
    // component is still made, with its default in place of the bad value.
    const BadValue cases[] = {
        {R"({"type": "Rigidbody", "fields": {"mass": 0}})", "'Rigidbody.mass': mass must be above zero, got 0", Mass,
         1},
        {R"({"type": "Rigidbody", "fields": {"mass": -2.5}})", "'Rigidbody.mass': mass must be above zero, got -2.5",
         Mass, 1},
        {R"({"type": "Rigidbody", "fields": {"mass": "heavy"}})", "'Rigidbody.mass': expected a number, got a string",
         Mass, 1},
        {R"({"type": "Rigidbody", "fields": {"drag": -1}})", "'Rigidbody.drag': drag must be zero or more, got -1",
         Drag, 0},
        {R"({"type": "Rigidbody", "fields": {"bounciness": 1.5}})",
         "'Rigidbody.bounciness': bounciness must be between 0 and 1, got 1.5", Bounciness, 0.1f},
        {R"({"type": "Rigidbody", "fields": {"friction": -0.1}})",
         "'Rigidbody.friction': friction must be zero or more, got -0.1", Friction, 0.4f},
        {R"({"type": "Rigidbody", "enabled": false})", "'components[0].enabled': unknown key", Mass, 1},
        {R"({"type": "CapsuleCollider", "fields": {"direction": 3}})",
         "'CapsuleCollider.direction': direction must be 0 (X), 1 (Y) or 2 (Z), got 3", Direction, 1},
        {R"({"type": "CapsuleCollider", "fields": {"direction": "Z"}})",
         "'CapsuleCollider.direction': expected an integer, got a string", Direction, 1},
        {R"({"type": "SphereCollider", "fields": {"radius": [1]}})",
         "'SphereCollider.radius': expected a number, got an array", Radius, 0.5f},
        {R"({"type": "SphereCollider", "enabled": "yes"})",
         "'SphereCollider.enabled': expected a boolean, got a string", SphereOn, 1},
        {R"({"type": "BoxCollider", "fields": {"size": [1, 2]}})",
         "'BoxCollider.size': expected an array of 3 numbers, got an array", SizeY, 1},
        {R"({"type": "BoxCollider", "fields": {"isTrigger": 1}})",
         "'BoxCollider.isTrigger': expected a boolean, got an integer", Trigger, 0},
        {R"({"type": "BoxCollider", "fields": {"radius": 1}})", "'BoxCollider.radius': unknown field", SizeY, 1},
        {R"({"type": "Collider"})", "'components[0]': component type 'Collider' cannot be created from scene data",
         nullptr, 0},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.component);
        // Lines left from the row before would break the check for exactly one line.
        log.Clear();
        const std::string text = std::string(R"({"name": "Thing", "components": [)") + c.component + "]}";
        std::unique_ptr<GameObject> thing = SceneReader(registry).ReadTemplate(text, "Prefabs/Thing.prefab");
        // A bad entry costs only itself: the object is still returned, even when its sole
        // component is refused.
        ASSERT_NE(thing, nullptr);
        EXPECT_THAT(log.Lines(),
                    ElementsAre(std::string("[SceneData] Prefabs/Thing.prefab: object '/Thing', field ") + c.line));
        if (c.kept) {
            EXPECT_EQ(c.kept(*thing), c.expected);
        }
    }
}

}  // namespace
