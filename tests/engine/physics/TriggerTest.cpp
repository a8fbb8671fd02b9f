#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

class TriggerTest : public ::testing::Test {
protected:
    std::vector<std::string> calls;
    test::TestWorld tw;
    World& world = tw.world;
    void Tick(int frames = 1) { tw.Tick(frames); }
    PhysicsWorld& physics() { return world.GetSystem<PhysicsWorld>(); }
};

enum class Shape { Box, Sphere, CapsuleZ };

struct SweepCase {
    const char* name;
    Shape mover;
    bool zoneMoves;   // the zone travels towards a still mover instead
    int firstInside;  // first z step (of 1 unit) that overlaps the zone at z = 10
    int lastInside;
};

Collider* AddShape(GameObject* go, Shape s) {
    switch (s) {
        case Shape::Box:
            return go->AddComponent<BoxCollider>();  // size 1
        case Shape::Sphere:
            return go->AddComponent<SphereCollider>();  // radius 0.5
        case Shape::CapsuleZ: {
            auto* c = go->AddComponent<CapsuleCollider>();
            c->SetDirection(2);
            c->SetHeight(3.0f);  // reaches 1.5 along z
            return c;
        }
    }
    return nullptr;
}

// One object sweeps past the other in unit steps, one step per frame; the zone is a trigger
// box of size 2 at z = 10. Overlap needs |dz| below the two half lengths: touching is outside.
TEST_F(TriggerTest, EnterStayExitFollowTheOverlapForEveryShapeAndEitherMover) {
    const SweepCase cases[] = {
        {"box passes still zone", Shape::Box, false, 9, 11},
        {"sphere passes still zone", Shape::Sphere, false, 9, 11},
        {"capsule passes still zone", Shape::CapsuleZ, false, 8, 12},
        {"zone passes still box", Shape::Box, true, 9, 11},
        {"zone passes still capsule", Shape::CapsuleZ, true, 8, 12},
    };
    float lane = 0.0f;
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        lane += 100.0f;  // each case on its own lane, far from the others
        GameObject* zone = test::MakeBoxObject("Zone", {lane, 0, 10}, {2, 2, 2}, true, &calls);
        GameObject* pan = GameObject::Create("Pan");
        AddShape(pan, c.mover);
        auto* rec = pan->AddComponent<test::PhysicsRecorder>();
        rec->out = &calls;
        pan->transform().SetPosition({lane, 0, 0});
        GameObject* traveller = c.zoneMoves ? zone : pan;
        if (c.zoneMoves) {
            pan->transform().SetPosition({lane, 0, 10});
            zone->transform().SetPosition({lane, 0, 0});
        }
        Tick(12);  // both stand still long enough to join the still tree
        ASSERT_THAT(calls, IsEmpty());

        std::vector<int> enterAt, exitAt;
        int staysInside = 0;
        for (int z = 1; z <= 20; ++z) {
            traveller->transform().SetPosition({lane, 0, float(z)});
            const int staysBefore = rec->stays;
            const size_t before = calls.size();
            Tick();
            for (size_t i = before; i < calls.size(); ++i) {
                if (calls[i].find("Pan enter Zone") != std::string::npos) enterAt.push_back(z);
                if (calls[i].find("Pan exit Zone") != std::string::npos) exitAt.push_back(z);
            }
            staysInside += rec->stays - staysBefore;
        }
        EXPECT_EQ(enterAt, std::vector<int>{c.firstInside});
        EXPECT_EQ(exitAt, std::vector<int>{c.lastInside + 1});
        EXPECT_EQ(staysInside, c.lastInside - c.firstInside);
        // The zone's behaviour hears the same story from its side, in the same frames.
        int zoneEnters = 0, zoneExits = 0;
        for (const auto& line : calls) {
            zoneEnters += line.find("Zone enter Pan") != std::string::npos;
            zoneExits += line.find("Zone exit Pan") != std::string::npos;
        }
        EXPECT_EQ(zoneEnters, 1);
        EXPECT_EQ(zoneExits, 1);
        Object::Destroy(zone);
        Object::Destroy(pan);
        Tick();
    }
}

TEST_F(TriggerTest, BothObjectsAreToldTheOthersColliderAndStillPairsKeepStaying) {
    GameObject* zone = test::MakeBoxObject("Zone", {0, 0, 0}, {4, 4, 4}, true, &calls);
    GameObject* cup = test::MakeBoxObject("Cup", {0, 0, 1}, {1, 1, 1}, false, &calls);
    Tick();
    EXPECT_THAT(calls, ElementsAre("1 Zone enter Cup", "1 Cup enter Zone"));
    auto* zoneRec = zone->GetComponent<test::PhysicsRecorder>();
    auto* cupRec = cup->GetComponent<test::PhysicsRecorder>();
    EXPECT_EQ(zoneRec->lastOther, cup->GetComponent<Collider>());
    EXPECT_EQ(cupRec->lastOther, zone->GetComponent<Collider>());
    EXPECT_TRUE(cupRec->lastOther->CompareTag("Untagged"));

    // Nothing moves: both settle in the still tree and keep getting Stay every frame.
    Tick(30);
    EXPECT_EQ(physics().StillCount(), 2u);
    EXPECT_EQ(zoneRec->stays, 30);
    EXPECT_EQ(cupRec->stays, 30);
    EXPECT_EQ(calls.size(), 2u);

    // Two solid colliders without a dynamic body never meet; a pair of triggers does.
    GameObject* wall = test::MakeBoxObject("Wall", {0, 0, 1.2f}, {1, 1, 1}, false, &calls);
    Tick();
    EXPECT_THAT(calls, ElementsAre("1 Zone enter Cup", "1 Cup enter Zone", "32 Zone enter Wall", "32 Wall enter Zone"));
    (void)wall;
}

TEST_F(TriggerTest, SwitchedOffObjectsEndTheirOverlapsForTheOtherSideOnly) {
    GameObject* zone = test::MakeBoxObject("Zone", {0, 0, 0}, {4, 4, 4}, true, &calls);
    GameObject* cup = test::MakeBoxObject("Cup", {0, 0, 0}, {1, 1, 1}, false, &calls);
    GameObject* off = test::MakeBoxObject("Off", {0, 0, 0}, {1, 1, 1}, false, &calls);
    off->SetActive(false);  // never takes part
    Tick(3);
    ASSERT_THAT(calls, ElementsAre("1 Zone enter Cup", "1 Cup enter Zone"));

    cup->SetActive(false);  // the zone hears at once; the cup's own behaviours are off
    EXPECT_THAT(calls, ElementsAre("1 Zone enter Cup", "1 Cup enter Zone", "3 Zone exit Cup"));
    Tick(3);
    EXPECT_EQ(calls.size(), 3u);

    cup->SetActive(true);  // back: a new overlap on the next step
    Tick();
    EXPECT_THAT(calls, ElementsAre("1 Zone enter Cup", "1 Cup enter Zone", "3 Zone exit Cup", "7 Zone enter Cup",
                                   "7 Cup enter Zone"));

    // A disabled collider leaves the same way, though its object stays active.
    calls.clear();
    zone->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_THAT(calls, ElementsAre("7 Cup exit Zone"));
    zone->GetComponent<Collider>()->SetEnabled(true);
    Tick();
    EXPECT_THAT(calls, ElementsAre("7 Cup exit Zone", "8 Zone enter Cup", "8 Cup enter Zone"));
}

TEST_F(TriggerTest, StillCollidersMovedThroughTheirParentAreSeenAndSoIsASecondColliderOnOneObject) {
    GameObject* track = GameObject::Create("Track");
    GameObject* gate = track->CreateChild("Gate");
    gate->AddComponent<BoxCollider>()->SetTrigger(true);
    auto* sphere = gate->AddComponent<SphereCollider>();  // shares the transform with the box
    sphere->SetTrigger(true);
    sphere->SetCenter({0, 0, 3});
    GameObject* pan = test::MakeBoxObject("Pan", {0, 0, 10}, {1, 1, 1}, false, &calls);
    Tick(12);
    ASSERT_EQ(physics().StillCount(), 3u);
    ASSERT_THAT(calls, IsEmpty());

    track->transform().SetPosition({0, 0, 7});  // the sphere reaches the pan: z 10 - 0.5 < 10.5
    Tick();
    EXPECT_THAT(calls, ElementsAre("13 Pan enter Gate"));
    EXPECT_EQ(pan->GetComponent<test::PhysicsRecorder>()->lastOther, sphere);
    Tick(12);                                      // the gate settles again
    track->transform().SetPosition({0, 0, 9.5f});  // the box reaches the pan, the sphere leaves it
    Tick();
    EXPECT_THAT(calls, UnorderedElementsAre("13 Pan enter Gate", "26 Pan enter Gate", "26 Pan exit Gate"));
}

// Destroys its own object when anything enters it, like a coin being collected.
class Collectable : public Behaviour {
public:
    int* calls = nullptr;
    void OnTriggerEnter(Collider&) override {
        ++*calls;
        Object::Destroy(&gameObject());
    }
    void OnTriggerStay(Collider&) override { ++*calls; }
    void OnTriggerExit(Collider&) override { ++*calls; }
};

TEST_F(TriggerTest, DestroyedObjectsStopHearingAtOnceAndTheOthersGetTheirExitWhenTheyGo) {
    GameObject* player = test::MakeBoxObject("Player", {0, 0, 0}, {1, 1, 1}, false, &calls);
    GameObject* coin = test::MakeBoxObject("Coin", {0, 0, 0.5f}, {1, 1, 1}, true);
    int coinCalls = 0;
    coin->AddComponent<Collectable>()->calls = &coinCalls;
    GameObject* coin2 = test::MakeBoxObject("Coin2", {0, 0, -0.5f}, {1, 1, 1}, true);
    Ref<GameObject> coinRef(coin);
    Tick();
    // The player got its Enter; the coin went at the end of the frame and the player heard.
    EXPECT_THAT(calls, ElementsAre("1 Player enter Coin2", "1 Player enter Coin", "1 Player exit Coin"));
    EXPECT_FALSE(coinRef);
    EXPECT_EQ(coinCalls, 1);  // its own Enter only
    Tick(2);
    EXPECT_EQ(calls.size(), 3u);

    // An object destroyed between frames: the other side's Exit comes when it is removed.
    Object::Destroy(coin2);
    EXPECT_EQ(calls.size(), 3u);
    Tick();
    EXPECT_THAT(
        calls, ElementsAre("1 Player enter Coin2", "1 Player enter Coin", "1 Player exit Coin", "4 Player exit Coin2"));
    EXPECT_EQ(physics().PairCount(), 0u);
    EXPECT_EQ(physics().ColliderCount(), 1u);
    // The player itself destroyed: nothing is left to tell, nothing dangles.
    Object::Destroy(player);
    Tick();
    EXPECT_EQ(physics().ColliderCount(), 0u);
}

TEST_F(TriggerTest, ObjectsThatAreNotYetFreedButDestroyedFormNoNewOverlaps) {
    GameObject* zone = test::MakeBoxObject("Zone", {0, 0, 0}, {4, 4, 4}, true, &calls);
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = parent->CreateChild("Child");
    child->AddComponent<BoxCollider>();
    child->AddComponent<test::PhysicsRecorder>()->out = &calls;
    // Asked for in the frame's queue step, before the physics of the same frame.
    world.Post([&] { Object::Destroy(parent); });
    Tick(2);
    EXPECT_THAT(calls, IsEmpty());
    (void)zone;
}

TEST_F(TriggerTest, TemplatesWithCollidersCloneIntoWorkingTriggers) {
    auto prefab = GameObject::CreateDetached("Cup");
    prefab->SetTag("Cap");
    auto* box = prefab->AddComponent<BoxCollider>();
    box->SetTrigger(true);
    box->SetCenter({0, 0, 2});
    box->SetSize({1, 2, 1});
    auto* body = prefab->AddComponent<Rigidbody>();
    body->SetMass(3.0f);
    body->SetKinematic(true);
    test::MakeBoxObject("Player", {0, 0, 2}, {0.5f, 0.5f, 0.5f}, false, &calls);
    Tick();
    EXPECT_THAT(calls, IsEmpty());  // the template takes no part

    GameObject* a = GameObject::Instantiate(*prefab);
    GameObject* b = GameObject::Instantiate(*prefab);
    b->transform().SetPosition({0, 0, 10});
    Tick();
    EXPECT_THAT(calls, ElementsAre("2 Player enter Cup"));
    auto* cloned = a->GetComponent<BoxCollider>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_TRUE(cloned->IsTrigger());
    EXPECT_EQ(cloned->size(), glm::vec3(1, 2, 1));
    EXPECT_EQ(cloned->attachedRigidbody(), a->GetComponent<Rigidbody>());
    EXPECT_EQ(a->GetComponent<Rigidbody>()->mass(), 3.0f);
    EXPECT_TRUE(a->GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_EQ(physics().ColliderCount(), 3u);
}

TEST(TriggerShutdownTest, AWorldGoingAwayDeliversNoMoreCalls) {
    std::vector<std::string> calls;
    {
        test::TestWorld tw;
        test::MakeBoxObject("Zone", {0, 0, 0}, {4, 4, 4}, true, &calls);
        test::MakeBoxObject("Cup", {0, 0, 0}, {1, 1, 1}, false, &calls);
        tw.Tick();
        ASSERT_EQ(calls.size(), 2u);
    }
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace

namespace {

// A zone whose Enter reads a reference that was never set.
class BrokenZone : public Behaviour {
public:
    Ref<GameObject> missing;
    void OnTriggerEnter(Collider&) override { (void)missing->name(); }
};

TEST_F(TriggerTest, ThrowingCallbackIsLoggedOnceAndTheOtherSideStillHearsIt) {
    GameObject* zone = test::MakeBoxObject("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->AddComponent<BrokenZone>();
    test::MakeBoxObject("Cup", {0, 0, 0.5f}, {1, 1, 1}, false, &calls);
    test::MakeBoxObject("Cup2", {0, 0, -0.5f}, {1, 1, 1}, false, &calls);
    Tick(2);
    EXPECT_THAT(calls, UnorderedElementsAre("1 Cup enter Zone", "1 Cup2 enter Zone"));
    EXPECT_THAT(tw.log.Sink().Lines(LogLevel::Error),
                ElementsAre("[World] '/Zone': OnTriggerEnter threw: use of an empty or destroyed engine object "
                            "reference"));
}

// A pile where every collider overlaps every other: each pair enters once, stays while it lasts,
// and leaves exactly once however the pile is taken apart (destroyed in the middle of the pair
// lists, switched off, moved away).
TEST_F(TriggerTest, APileWhereEveryColliderOverlapsEveryOtherKeepsEveryPairOnce) {
    constexpr int kCount = 24;
    std::vector<GameObject*> bits;
    for (int i = 0; i < kCount; ++i)
        bits.push_back(
            test::MakeBoxObject("Bit" + std::to_string(i), {0.01f * float(i), 0, 0}, {2, 2, 2}, true, &calls));
    Tick();
    constexpr size_t kAllPairs = size_t(kCount) * (kCount - 1) / 2;
    EXPECT_EQ(physics().PairCount(), kAllPairs);
    EXPECT_EQ(calls.size(), 2 * kAllPairs);  // an enter on each side of each pair
    Tick();
    EXPECT_EQ(bits[5]->GetComponent<test::PhysicsRecorder>()->stays, kCount - 1);

    auto exitsOf = [&](const std::string& name) {
        size_t n = 0;
        for (const std::string& c : calls) n += c.find(" exit " + name) != std::string::npos ? 1 : 0;
        return n;
    };
    calls.clear();
    // Every third bit destroyed, one switched off, one moved far away.
    int gone = 0;
    for (int i = 0; i < kCount; i += 3, ++gone) Object::Destroy(bits[size_t(i)]);
    bits[4]->SetActive(false);
    bits[7]->transform().SetPosition({50, 0, 0});
    Tick();
    // Each exit is heard by every side still taking part that is not itself on its way out.
    const int left = kCount - gone - 2;  // overlapping still
    for (int i = 0; i < kCount; i += 3) EXPECT_EQ(exitsOf("Bit" + std::to_string(i)), size_t(kCount - gone - 1)) << i;
    EXPECT_EQ(exitsOf("Bit4"), size_t(kCount - gone - 1));  // switched off first, before the step
    EXPECT_EQ(exitsOf("Bit7"), size_t(kCount - gone - 2));  // in the step: the switched-off bit had left
    EXPECT_EQ(physics().PairCount(), size_t(left) * (left - 1) / 2);
    EXPECT_EQ(physics().ColliderCount(), size_t(kCount - gone - 1));  // the switched-off bit has left

    // Back together: the moved bit and the switched-on one enter again with the rest.
    calls.clear();
    bits[4]->SetActive(true);
    bits[7]->transform().SetPosition({0, 0, 0});
    Tick();
    EXPECT_EQ(physics().PairCount(), size_t(left + 2) * (left + 1) / 2);
    EXPECT_EQ(calls.size(), 2 * (size_t(left) * 2 + 1));
}

// Writes "<frame> <label> <call> <other object>" for enter and exit; ListeningEar adds stays.
class Ear : public Behaviour {
public:
    Ear(std::string label, std::vector<std::string>* out) : m_label(std::move(label)), m_out(out) {}
    void OnTriggerEnter(Collider& c) override { Note("enter", c); }
    void OnTriggerExit(Collider& c) override { Note("exit", c); }

protected:
    void Note(const char* what, Collider& other) {
        m_out->push_back(std::to_string(Time::frameCount()) + " " + m_label + " " + what + " " +
                         other.gameObject().name());
    }

private:
    std::string m_label;
    std::vector<std::string>* m_out;
};

class ListeningEar : public Ear {
public:
    using Ear::Ear;
    void OnTriggerStay(Collider& c) override { Note("stay", c); }
};

// The physics keeps each collider's behaviours between steps; behaviours added, switched off
// or on, or destroyed in between are heard (or not) from the next step on, also in a pair that
// stands still and that nobody took stays from before.
TEST_F(TriggerTest, BehavioursAddedSwitchedOrDestroyedBetweenStepsCountFromTheNextStep) {
    GameObject* zone = test::MakeBoxObject("Zone", {0, 0, 0}, {4, 4, 4}, true);
    zone->AddComponent<Ear>("z", &calls);
    GameObject* cup = test::MakeBoxObject("Cup", {0, 0, 0}, {1, 1, 1}, true);
    cup->AddComponent<Ear>("c1", &calls);
    Tick(12);
    ASSERT_THAT(calls, ElementsAre("1 z enter Cup", "1 c1 enter Zone"));
    ASSERT_EQ(physics().MoverCount(), 0u);  // both still: the pair is kept without a test

    calls.clear();
    auto* c2 = cup->AddComponent<ListeningEar>("c2", &calls);
    Tick();
    EXPECT_THAT(calls, ElementsAre("13 c2 stay Zone"));

    calls.clear();
    auto* z2 = zone->AddComponent<ListeningEar>("z2", &calls);
    c2->SetEnabled(false);
    Tick();
    EXPECT_THAT(calls, ElementsAre("14 z2 stay Cup"));

    calls.clear();
    c2->SetEnabled(true);
    Object::Destroy(z2);  // heard no more at once, freed at the end of the frame
    Tick(2);
    EXPECT_THAT(calls, ElementsAre("15 c2 stay Zone", "16 c2 stay Zone"));

    calls.clear();
    auto* c3 = cup->AddComponent<Ear>("c3", &calls);
    Object::Destroy(cup->GetComponent<Ear>());  // c1, the first Ear
    Tick();
    cup->transform().SetPosition({10, 0, 0});
    Tick();
    // Each side in the order of its components.
    EXPECT_THAT(calls, ElementsAre("17 c2 stay Zone", "18 z exit Cup", "18 c2 exit Zone", "18 c3 exit Zone"));
    (void)c3;
}

// Scripted movers crossing zones: every participant moves each frame. With a settled pile far
// away (hundreds of still pairs that nobody listens to, so the step looks only at the pairs of
// colliders that moved or listen) the calls and their order are those of the world without it.
TEST(TriggerPairVisitTest, IdlePairsElsewhereChangeNoCallAndNoOrder) {
    auto play = [](bool withPile) {
        test::TestWorld tw;
        std::vector<std::string> calls;
        if (withPile) {
            for (int i = 0; i < 40; ++i)
                test::MakeBoxObject("Bit" + std::to_string(i), {500.0f + 0.01f * float(i), 0, 0}, {2, 2, 2}, true);
        }
        tw.Tick(12);
        std::vector<GameObject*> movers;
        for (int i = 0; i < 3; ++i) {
            GameObject* zone =
                test::MakeBoxObject("Zone" + std::to_string(i), {0, 0, 3.0f * float(i)}, {2, 2, 2}, true);
            zone->AddComponent<Ear>("zone" + std::to_string(i), &calls);
            GameObject* cup = test::MakeBoxObject("Cup" + std::to_string(i), {0, 0, 0}, {1, 1, 1}, i == 2);
            if (i == 0)
                cup->AddComponent<ListeningEar>("cup" + std::to_string(i), &calls);
            else
                cup->AddComponent<Ear>("cup" + std::to_string(i), &calls);
            movers.push_back(zone);
            movers.push_back(cup);
        }
        for (int frame = 0; frame < 120; ++frame) {
            for (size_t k = 0; k < movers.size(); ++k) {
                const float t = 0.07f * float(frame) * float(k + 1);
                const float z = k % 2 ? 4.0f + 4.5f * std::sin(t) : 3.0f * float(k / 2) + 0.5f * std::cos(t);
                movers[k]->transform().SetPosition({0.3f * std::sin(t), 0, z});
            }
            tw.Tick();
        }
        EXPECT_EQ(tw.world.GetSystem<PhysicsWorld>().StillCount(), withPile ? 40u : 0u);
        return calls;
    };
    const std::vector<std::string> plain = play(false);
    EXPECT_GT(plain.size(), 100u);
    EXPECT_EQ(play(true), plain);
}

// Counts enters and exits only: it has no stay hook of its own.
class EnterExitCounter : public Behaviour {
public:
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

// Stay calls reach only behaviours that have a stay hook; the others still hear enter and exit.
TEST_F(TriggerTest, StayCallsGoOnlyToBehavioursWithAStayHook) {
    GameObject* zone = test::MakeBoxObject("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* zoneCounter = zone->AddComponent<EnterExitCounter>();
    GameObject* cup = test::MakeBoxObject("Cup", {0, 0, 0}, {1, 1, 1}, true, &calls);
    auto* cupCounter = cup->AddComponent<EnterExitCounter>();
    auto* recorder = cup->GetComponent<test::PhysicsRecorder>();
    Tick(4);
    EXPECT_EQ(recorder->stays, 3);
    EXPECT_TRUE(recorder->HasTriggerStayHook());
    EXPECT_FALSE(zoneCounter->HasTriggerStayHook());
    EXPECT_FALSE(cupCounter->HasTriggerStayHook());
    EXPECT_TRUE(cupCounter->HasCollisionStayHook());  // only the kind that ran is marked

    cup->transform().SetPosition({10, 0, 0});
    Tick();
    EXPECT_THAT(calls, ElementsAre("1 Cup enter Zone", "5 Cup exit Zone"));
    EXPECT_EQ(zoneCounter->enters, 1);
    EXPECT_EQ(zoneCounter->exits, 1);
    EXPECT_EQ(cupCounter->exits, 1);
    EXPECT_EQ(recorder->stays, 3);
}

// A behaviour with a stay hook that joins either object of a pair resting in each other (both in
// the still tree, so nothing moves that would make the pair looked at) hears every stay from the
// next frame on.
TEST_F(TriggerTest, AStayHookAddedToARestingPairIsHeardFromTheNextFrame) {
    for (const char* side : {"Zone", "Cup"}) {
        SCOPED_TRACE(side);
        GameObject* zone = test::MakeBoxObject("Zone", {0, 0, 0}, {4, 4, 4}, true);
        zone->AddComponent<EnterExitCounter>();  // its default stay hook runs once and is known empty
        GameObject* cup = test::MakeBoxObject("Cup", {0, 0, 0}, {1, 1, 1}, true);
        Tick(2 * PhysicsWorld::kStillAfterSteps);
        ASSERT_EQ(physics().MoverCount(), 0u);
        auto* recorder = (std::string(side) == "Zone" ? zone : cup)->AddComponent<test::PhysicsRecorder>();
        Tick(3);
        EXPECT_EQ(recorder->stays, 3);
        Object::Destroy(zone);
        Object::Destroy(cup);
        Tick();
    }
}

}  // namespace
