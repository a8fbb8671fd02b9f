#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

using namespace engine;

namespace {

using PairSet = std::set<std::pair<const Collider*, const Collider*>>;

// Keeps the set of (own collider, other collider) overlaps from the calls it receives, and
// flags an Enter for a pair already inside or an Exit for one that is not.
class OverlapTracker : public Behaviour {
public:
    PairSet* inside = nullptr;
    int* faults = nullptr;
    void OnTriggerEnter(Collider& other) override {
        if (!inside->insert({GetComponent<Collider>(), &other}).second) ++*faults;
    }
    void OnTriggerExit(Collider& other) override {
        if (inside->erase({GetComponent<Collider>(), &other}) != 1) ++*faults;
    }
};

// The same, with stay calls checked too (pairs with a stay hook are always looked at).
class StayingOverlapTracker : public OverlapTracker {
public:
    void OnTriggerStay(Collider& other) override {
        if (!inside->count({GetComponent<Collider>(), &other})) ++*faults;
    }
};

// Still zones, movers that wander, pause long enough to join the still tree and start again,
// and zones that are moved now and then: after every frame the overlaps reported by the
// calls must be exactly those a test of every pair finds, with stay hooks or without.
void PlayAndCompareWithEveryPair(bool stayHooks) {
    SCOPED_TRACE(stayHooks ? "with stay hooks" : "without stay hooks");
    test::TestWorld tw;
    PairSet inside;
    int faults = 0;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<Collider*> all;
    auto track = [&](GameObject* go) {
        OverlapTracker* t = stayHooks ? go->AddComponent<StayingOverlapTracker>() : go->AddComponent<OverlapTracker>();
        t->inside = &inside;
        t->faults = &faults;
        all.push_back(go->GetComponent<Collider>());
    };
    std::vector<GameObject*> zones;
    for (int i = 0; i < 250; ++i) {
        GameObject* z = test::MakeBoxObject("Zone", {u(rng) * 60, u(rng) * 4, u(rng) * 60},
                                            {0.5f + u(rng) * 4, 0.5f + u(rng) * 2, 0.5f + u(rng) * 4}, true);
        z->transform().SetEulerAngles({0, u(rng) * 90, 0});
        track(z);
        zones.push_back(z);
    }
    struct Mover {
        GameObject* go;
        glm::vec3 velocity;
        int pauseUntil = 0;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::Create("Mover");
        go->transform().SetPosition({u(rng) * 60, u(rng) * 4, u(rng) * 60});
        if (i % 3 == 0) {
            go->AddComponent<SphereCollider>()->SetRadius(0.3f + u(rng));
        } else if (i % 3 == 1) {
            auto* c = go->AddComponent<CapsuleCollider>();
            c->SetDirection(i % 2 * 2);
            c->SetHeight(1.0f + u(rng) * 3);
        } else {
            go->AddComponent<BoxCollider>()->SetSize({1, 1, 2});
        }
        track(go);
        movers.push_back({go, {u(rng) - 0.5f, 0, u(rng) - 0.5f}});
    }

    auto expected = [&] {
        PairSet out;
        std::vector<phys::WorldShape> shapes;
        for (Collider* c : all) shapes.push_back(c->worldShape());
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                if (!all[i]->IsTrigger() && !all[j]->IsTrigger()) continue;
                if (!phys::Overlap(shapes[i], shapes[j])) continue;
                out.insert({all[i], all[j]});
                out.insert({all[j], all[i]});
            }
        return out;
    };

    size_t most = 0;
    for (int frame = 1; frame <= 150; ++frame) {
        for (Mover& m : movers) {
            if (frame < m.pauseUntil) continue;
            if (u(rng) < 0.02f) m.pauseUntil = frame + 10 + int(u(rng) * 20);  // long enough to go still
            glm::vec3 p = m.go->transform().position() + m.velocity;
            if (p.x < 0 || p.x > 60) m.velocity.x = -m.velocity.x;
            if (p.z < 0 || p.z > 60) m.velocity.z = -m.velocity.z;
            m.go->transform().SetPosition(p);
        }
        if (frame % 10 == 0) {
            GameObject* z = zones[size_t(u(rng) * zones.size())];
            z->transform().SetPosition({u(rng) * 60, u(rng) * 4, u(rng) * 60});
        }
        tw.Tick();
        ASSERT_EQ(faults, 0) << "frame " << frame;
        ASSERT_EQ(inside, expected()) << "frame " << frame;
        most = std::max(most, inside.size());
    }
    EXPECT_GT(most, 40u);  // the scene does make overlaps
    auto& physics = tw.world.GetSystem<PhysicsWorld>();
    EXPECT_GT(physics.StillCount(), 200u);
}

TEST(BroadPhaseTest, ReportedOverlapsMatchATestOfEveryPairWhileCollidersMoveStopAndStart) {
    PlayAndCompareWithEveryPair(true);
    PlayAndCompareWithEveryPair(false);
}

}  // namespace
