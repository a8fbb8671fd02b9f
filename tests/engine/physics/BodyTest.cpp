#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

namespace {

constexpr double kG = 9.81;

class BodyTest : public ::testing::Test {
protected:
    std::vector<std::string> calls;
    test::TestWorld tw;
    void Tick(int frames = 1) { tw.Tick(frames); }

    // A still floor whose top face is y = 0.
    GameObject* Floor(float x = 0.0f) {
        return test::MakeBoxObject("Floor", {x, -0.5f, 0}, {40, 1, 40}, false, &calls);
    }
    GameObject* Ball(glm::vec3 pos, float mass, float bounciness, test::PhysicsRecorder** rec) {
        GameObject* go = GameObject::Create("Ball");
        go->transform().SetPosition(pos);
        go->AddComponent<SphereCollider>();  // radius 0.5
        auto* body = go->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetBounciness(bounciness);
        *rec = go->AddComponent<test::PhysicsRecorder>();
        (*rec)->out = &calls;
        return go;
    }
};

// The integration is exact for a constant acceleration (x += v dt + a dt^2 / 2, v += a dt), so
// the sampled flight matches the closed form up to float rounding; the only discretisation is
// that the landing is seen at the first frame whose position is below the surface.
TEST_F(BodyTest, ABodyThrownUpWithAnImpulseFollowsTheFormulasAndLandsWhereTheyPredict) {
    GameObject* floor = Floor();
    test::PhysicsRecorder* rec = nullptr;
    GameObject* ball = Ball({0, 1, 0}, 2.0f, 0.0f, &rec);
    auto* body = ball->GetComponent<Rigidbody>();
    body->AddForce({2.0f * 1.5f, 2.0f * 6.0f, 0}, ForceMode::Impulse);  // v0 = (1.5, 6, 0)

    const double dt = test::kFrame;
    int landing = 0;
    double apex = 0.0;
    for (int k = 1; k < 300 && landing == 0; ++k) {
        const double t = k * dt;
        const double y = 1.0 + 6.0 * t - 0.5 * kG * t * t;
        if (y < 0.5) landing = k;  // the sphere's bottom is below the floor's top
        Tick();
        const glm::vec3 p = ball->transform().position();
        apex = std::max(apex, double(p.y));
        if (landing == 0) {
            ASSERT_NEAR(p.y, y, 1e-4) << "frame " << k;
            ASSERT_NEAR(p.x, 1.5 * t, 1e-4) << "frame " << k;
            ASSERT_NEAR(body->velocity().y, 6.0 - kG * t, 1e-4) << "frame " << k;
        }
    }
    const double tLand = (6.0 + std::sqrt(36.0 + 2.0 * kG * 0.5)) / kG;
    ASSERT_EQ(landing, int(std::ceil(tLand / dt)));
    EXPECT_THAT(calls, UnorderedElementsAre(std::to_string(landing) + " Ball hit Floor",
                                            std::to_string(landing) + " Floor hit Ball"));
    // Apex from the closed form, sampled at frames: within g dt^2 / 8 below the true top.
    EXPECT_NEAR(apex, 1.0 + 36.0 / (2.0 * kG), kG * dt * dt / 8.0 + 1e-4);

    // Pushed back onto the surface where it came down; friction (0.4 of the 6.9 m/s impact)
    // takes all of the 1.5 m/s sideways speed, and no bounce: it stays.
    const float xLand = float(1.5 * landing * dt);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(ball->transform().position().x, xLand, 1e-4f);
    const Collision& hit = rec->lastCollision;
    EXPECT_EQ(&hit.gameObject(), floor);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f);
    EXPECT_NEAR(hit.relativeVelocity.y, 6.0 - kG * landing * dt, 1e-3);
    EXPECT_NEAR(hit.relativeVelocity.x, 1.5f, 1e-4f);
    ASSERT_EQ(hit.contacts().size(), 1u);
    EXPECT_NEAR(hit.contacts()[0].y, 0.0f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);  // the floor has no body
    Tick(60);
    EXPECT_NEAR(ball->transform().position().x, xLand, 1e-4f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 1e-4f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(BodyTest, DroppedBodiesBounceByTheirBouncinessAndComeToRest) {
    struct Case {
        float bounciness;
    };
    for (const Case c : {Case{0.0f}, Case{0.5f}, Case{1.0f}}) {
        SCOPED_TRACE(c.bounciness);
        calls.clear();
        GameObject* floor = Floor();
        test::PhysicsRecorder* rec = nullptr;
        GameObject* ball = Ball({0, 3, 0}, 1.0f, c.bounciness, &rec);
        auto* body = ball->GetComponent<Rigidbody>();
        int k = 0;
        while (calls.empty() && k < 200) {
            ++k;
            Tick();
        }
        const double impact = kG * k * test::kFrame;  // speed when the contact was found
        EXPECT_NEAR(body->velocity().y, c.bounciness * impact, 1e-3);
        EXPECT_NEAR(rec->lastCollision.relativeVelocity.y, -impact, 1e-3);
        Object::Destroy(ball);
        Object::Destroy(floor);
        Tick();
    }
}

TEST_F(BodyTest, ABodyRestingOnAStillBoxStaysWithoutDriftAndHearsEnterThenStay) {
    Floor();
    GameObject* crate = test::MakeBoxObject("Crate", {2, 0.5f, -3}, {1, 1, 1}, false, &calls);
    auto* body = crate->AddComponent<Rigidbody>();
    auto* rec = crate->GetComponent<test::PhysicsRecorder>();
    float worst = 0.0f;
    for (int i = 0; i < 300; ++i) {
        Tick();
        worst = std::max(worst, std::abs(crate->transform().position().y - 0.5f));
    }
    EXPECT_THAT(calls, UnorderedElementsAre("1 Crate hit Floor", "1 Floor hit Crate"));
    EXPECT_EQ(rec->stays, 299);
    EXPECT_LT(worst, 1e-4f);
    EXPECT_EQ(crate->transform().position().x, 2.0f);
    EXPECT_EQ(crate->transform().position().z, -3.0f);
    EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-6f);
    // The crate is pushed up, flat on four corners; the floor sees it the other way round.
    const Collision& c = rec->lastCollision;
    EXPECT_EQ(c.normal, glm::vec3(0, 1, 0));
    ASSERT_EQ(c.contacts().size(), 4u);
    for (const glm::vec3& p : c.contacts()) {
        EXPECT_NEAR(p.y, 0.0f, 2e-3f);
        EXPECT_NEAR(std::abs(p.x - 2.0f), 0.5f, 1e-4f);
    }
    GameObject* floor = &c.gameObject();
    auto* floorRec = floor->GetComponent<test::PhysicsRecorder>();
    EXPECT_EQ(floorRec->lastCollision.normal, glm::vec3(0, -1, 0));
    EXPECT_EQ(floorRec->lastCollision.rigidbody, body);

    // Thrown up, it leaves: both sides hear the contact end. They touch no more: the exit carries
    // no contact (a pair keeps none beyond the step that found it), only how they part.
    calls.clear();
    body->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    Tick();
    EXPECT_THAT(calls, UnorderedElementsAre("301 Crate part Floor", "301 Floor part Crate"));
    EXPECT_TRUE(rec->lastExit.contacts().empty());
    EXPECT_EQ(rec->lastExit.depth, 0.0f);
    EXPECT_EQ(rec->lastExit.rigidbody, nullptr);
    EXPECT_NEAR(rec->lastExit.relativeVelocity.y, body->velocity().y, 1e-5f);
    EXPECT_TRUE(floorRec->lastExit.contacts().empty());
    EXPECT_NEAR(floorRec->lastExit.relativeVelocity.y, -body->velocity().y, 1e-5f);
}

TEST_F(BodyTest, KinematicAndGravityFreeBodiesMoveOnlyAsTold) {
    Floor();
    GameObject* pan = test::MakeBoxObject("Pan", {0, 3, 0}, {1, 1, 1}, false, &calls);
    auto* kinematic = pan->AddComponent<Rigidbody>();
    kinematic->SetKinematic(true);
    kinematic->AddForce({0, 100, 0});
    GameObject* bit = test::MakeBoxObject("Bit", {5, 3, 0}, {1, 1, 1}, false, &calls);
    auto* floating = bit->AddComponent<Rigidbody>();
    floating->SetUseGravity(false);
    floating->AddForce({0, 0, 60}, ForceMode::Force);  // 60 N on 1 kg for one step
    Tick(60);
    EXPECT_EQ(pan->transform().position(), glm::vec3(0, 3, 0));
    // One step of a = 60: v = 1 m/s afterwards; x = a dt^2/2 + 1 * (59 dt).
    const double dt = test::kFrame;
    EXPECT_NEAR(bit->transform().position().z, 30.0 * dt * dt + 59.0 * dt, 1e-4);
    EXPECT_NEAR(floating->velocity().z, 1.0f, 1e-5f);
    EXPECT_TRUE(calls.empty());

    // A dynamic body falling on the kinematic one is stopped by it.
    GameObject* cup = test::MakeBoxObject("Cup", {0, 4.1f, 0}, {1, 1, 1}, false, &calls);
    cup->AddComponent<Rigidbody>()->SetBounciness(0.0f);
    Tick(30);
    EXPECT_NEAR(cup->transform().position().y, 4.0f, 1e-4f);
    EXPECT_EQ(pan->transform().position(), glm::vec3(0, 3, 0));
    // 0.1 of free fall takes 8.6 frames: found in its 9th step, frame 69.
    EXPECT_THAT(calls, UnorderedElementsAre("69 Cup hit Pan", "69 Pan hit Cup"));
}

// A body nothing moves rests, and each way of moving it wakes it again: its velocity, a force,
// gravity switched on, the world's gravity changed, or a dynamic body striking it.
TEST_F(BodyTest, ABodyAtRestIsPassedByUntilSomethingMovesIt) {
    auto& physics = tw.world.GetSystem<PhysicsWorld>();
    GameObject* go = test::MakeBoxObject("Bit", {0, 3, 0}, {1, 1, 1}, false, &calls);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    Tick();
    ASSERT_TRUE(body->IsResting());
    EXPECT_EQ(physics.RestingBodyCount(), 1u);
    EXPECT_EQ(physics.BodyCount(), 1u);

    const double dt = test::kFrame;
    struct Wake {
        const char* how;
        std::function<void()> move;
        glm::vec3 step;             // how far the next step takes it
        bool worldGravity = false;  // rests on the world's zero gravity rather than its own switch
    };
    const Wake wakes[] = {
        {"velocity",
         [&] {
             body->SetVelocity({1, 0, 0});
         },
         {dt, 0, 0}},
        {"impulse",
         [&] {
             body->AddForce({0, 0, 2}, ForceMode::VelocityChange);
         },
         {0, 0, 2 * dt}},
        {"gravity on", [&] { body->SetUseGravity(true); }, {0, -0.5 * kG * dt * dt, 0}},
        {"world gravity",
         [&] {
             physics.SetGravity({0, 0, 3});
         },
         {0, 0, 1.5 * dt * dt},
         true},
    };
    for (const Wake& w : wakes) {
        SCOPED_TRACE(w.how);
        body->SetUseGravity(w.worldGravity);  // rests again below
        body->SetVelocity({0, 0, 0});
        physics.SetGravity({0, w.worldGravity ? 0.0f : float(-kG), 0});
        Tick();
        ASSERT_TRUE(body->IsResting());
        const glm::vec3 at = go->transform().position();
        w.move();
        EXPECT_FALSE(body->IsResting());
        Tick();
        const glm::vec3 moved = go->transform().position() - at;
        EXPECT_NEAR(moved.x, w.step.x, 1e-5f);
        EXPECT_NEAR(moved.y, w.step.y, 1e-5f);
        EXPECT_NEAR(moved.z, w.step.z, 1e-5f);
    }

    // Struck by a falling body, it is pushed along.
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 0});
    physics.SetGravity({0, float(-kG), 0});
    Tick();
    ASSERT_TRUE(body->IsResting());
    GameObject* ball =
        test::MakeBoxObject("Ball", go->transform().position() + glm::vec3(0, 1.05f, 0), {1, 1, 1}, false, &calls);
    ball->AddComponent<Rigidbody>()->SetVelocity({0, -5, 0});
    const float y = go->transform().position().y;
    Tick(3);
    EXPECT_LT(go->transform().position().y, y);
    EXPECT_LT(body->velocity().y, 0.0f);
    EXPECT_FALSE(body->IsResting());  // and moves on by its new velocity
}

// Each solid pair keeps its own contact while others end, begin or turn into trigger pairs
// around it: every crate is told contact points under itself.
TEST_F(BodyTest, EachContactStaysWithItsPairWhileOtherPairsComeAndGo) {
    Floor();
    const float xs[] = {-6.0f, 0.0f, 6.0f};
    std::vector<GameObject*> crates;
    for (float x : xs) {
        GameObject* crate = test::MakeBoxObject("Crate", {x, 0.5f, 0}, {1, 1, 1}, false);
        crate->AddComponent<Rigidbody>();
        crate->AddComponent<test::PhysicsRecorder>();
        crates.push_back(crate);
    }
    auto expectOwnContacts = [&](const char* when, std::initializer_list<size_t> resting) {
        SCOPED_TRACE(when);
        for (size_t i : resting) {
            auto* rec = crates[i]->GetComponent<test::PhysicsRecorder>();
            const int before = rec->stays;
            Tick();
            ASSERT_EQ(rec->stays, before + 1) << i;
            const Collision& c = rec->lastCollision;
            EXPECT_EQ(c.normal, glm::vec3(0, 1, 0)) << i;
            ASSERT_EQ(c.contacts().size(), 4u) << i;
            for (const glm::vec3& p : c.contacts()) EXPECT_NEAR(std::abs(p.x - xs[i]), 0.5f, 1e-3f) << i;
        }
    };
    Tick(5);
    expectOwnContacts("all resting", {0, 1, 2});

    // The first crate thrown up: its pair ends, the records after it move into its place.
    crates[0]->GetComponent<Rigidbody>()->AddForce({0, 4, 0}, ForceMode::VelocityChange);
    Tick(2);
    expectOwnContacts("the first one in the air", {1, 2});

    // The middle crate's collider becomes a trigger: its contact gives way to a trigger pair.
    crates[1]->GetComponent<Collider>()->SetTrigger(true);
    crates[1]->GetComponent<Rigidbody>()->SetUseGravity(false);
    crates[1]->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    Tick(2);
    expectOwnContacts("the middle one a trigger", {2});

    // Landed again and solid again: new contacts beside the one that stayed.
    crates[1]->GetComponent<Collider>()->SetTrigger(false);
    crates[1]->GetComponent<Rigidbody>()->SetUseGravity(true);
    Tick(90);
    expectOwnContacts("all back", {0, 1, 2});
}

struct ShapeCase {
    const char* name;
    std::function<void(GameObject* root)> build;     // puts the shape on root or below it
    std::vector<std::pair<glm::vec3, bool>> probes;  // world point, inside
};

// A tiny trigger probe at each point, in a ticking world: inside must be told, outside not.
TEST_F(BodyTest, WorldShapesFollowScaleRotationCentreAndParents) {
    const ShapeCase cases[] = {
        {"box with centre offset, scaled, turned 90 degrees about y",
         [](GameObject* root) {
             root->transform().SetPosition({5, 0, 0});
             root->transform().SetLocalScale({2, 1, 1});
             root->transform().SetEulerAngles({0, 90, 0});
             auto* box = root->AddComponent<BoxCollider>();
             box->SetCenter({0, 0, 1});  // local +z becomes world +x
         },
         {{{6, 0, 0.9f}, true},
          {{6, 0, 1.1f}, false},
          {{6.4f, 0, 0}, true},
          {{6.6f, 0, 0}, false},
          {{5.6f, 0, 0}, true},
          {{5.4f, 0, 0}, false},
          {{6, 0.45f, 0}, true},
          {{6, 0.55f, 0}, false}}},
        {"sphere on a child of a scaled parent",
         [](GameObject* root) {
             root->transform().SetPosition({0, 10, 0});
             root->transform().SetLocalScale({3, 3, 3});
             auto* sphere = root->CreateChild("Child")->AddComponent<SphereCollider>();
             sphere->SetCenter({0, 1, 0});
         },
         {{{0, 14.45f, 0}, true}, {{0, 14.55f, 0}, false}, {{1.45f, 13, 0}, true}, {{1.55f, 13, 0}, false}}},
        {"capsule along x on a non-uniform scale",
         [](GameObject* root) {
             root->transform().SetPosition({0, 0, -20});
             root->transform().SetLocalScale({1, 2, 1});
             auto* capsule = root->AddComponent<CapsuleCollider>();
             capsule->SetDirection(0);
             capsule->SetHeight(4.0f);  // radius 0.5 * 2 = 1, segment from x -1 to 1
         },
         {{{1.95f, 0, -20}, true},
          {{2.05f, 0, -20}, false},
          {{0, 0.95f, -20}, true},
          {{0, 1.05f, -20}, false},
          {{1.5f, 0.8f, -20}, true},
          {{1.8f, 0.8f, -20}, false}}},
        {"box turned 45 degrees about z: its bounding box is not its shape",
         [](GameObject* root) {
             root->transform().SetPosition({20, 0, 0});
             root->transform().SetEulerAngles({0, 0, 45});
             root->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
         },
         {{{21.3f, 0, 0}, true}, {{21.3f, 0.5f, 0}, false}, {{20.6f, 0.6f, 0}, true}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = GameObject::Create("Shape");
        c.build(root);
        Tick(10);  // into the still tree
        for (const auto& [point, inside] : c.probes) {
            calls.clear();
            GameObject* probe = GameObject::Create("Probe");
            probe->transform().SetPosition(point);
            auto* s = probe->AddComponent<SphereCollider>();
            s->SetRadius(0.01f);
            s->SetTrigger(true);
            probe->AddComponent<test::PhysicsRecorder>()->out = &calls;
            Tick();
            EXPECT_EQ(!calls.empty(), inside) << point.x << ", " << point.y << ", " << point.z;
            Object::Destroy(probe);
            Tick();
        }
        Object::Destroy(root);
        Tick();
    }
}

}  // namespace
