// The same scripted run twice gives the same state: bodies thrown with seeded random impulses
// onto a floor through trigger zones, a particle burst, routines and delayed calls. The g++ and
// the clang builds must both end in the committed state, so a recording made with one replays
// the same with the other (phones build with clang).

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ios>

namespace {

using namespace engine;

// FNV-1a over raw bytes.
struct Hash {
    uint64_t value = 1469598103934665603ull;
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    void Add(const glm::vec3& v) { Add(&v, sizeof v); }
    void Add(uint64_t v) { Add(&v, sizeof v); }
};

class Counter : public Behaviour {
public:
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
    uint64_t enters = 0, exits = 0;
};

Routine Nudge(Ref<Rigidbody> body) {
    for (int i = 0; i < 5 && body; ++i) {
        co_await Seconds(0.25);
        if (body) body->AddForce({Random::Range(-1.0f, 1.0f), 2.0f, 0.0f}, ForceMode::Impulse);
    }
}

uint64_t ScriptedRun() {
    test::TestWorld tw;
    Random::InitState(1234);
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    floor->transform().SetPosition({0, -0.5f, 0});
    for (int z = 0; z < 10; ++z) {
        GameObject* zone = GameObject::Create("Zone");
        zone->transform().SetPosition({0, 1, float(z) * 3});
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize({6, 2, 2});
        box->SetTrigger(true);
    }
    std::vector<Counter*> counters;
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::Create("Ball");
        go->transform().SetPosition(
            {Random::Range(-2.0f, 2.0f), Random::Range(1.0f, 5.0f), Random::Range(0.0f, 27.0f)});
        go->AddComponent<SphereCollider>()->SetRadius(0.3f);
        auto* body = go->AddComponent<Rigidbody>();
        body->AddForce({Random::Range(-3.0f, 3.0f), Random::Range(0.0f, 6.0f), Random::Range(-3.0f, 3.0f)},
                       ForceMode::Impulse);
        counters.push_back(go->AddComponent<Counter>());
        bodies.push_back(go);
        go->AddComponent<Counter>()->StartRoutine(Nudge(Ref<Rigidbody>(body)));
    }
    ParticleMainModule main;
    main.startSpeed = MinMaxFloat(1.0f, 4.0f);
    main.startLifetime = MinMaxFloat(0.5f, 2.0f);
    main.gravityModifier = 1.0f;
    ParticleEmissionModule emission;
    emission.rateOverTime = 30.0f;
    emission.bursts.push_back(ParticleBurst{0.5f, 50});
    auto* particles = GameObject::Create("Sparks")->AddComponent<ParticleSystem>(main, emission);

    tw.Tick(300);

    Hash h;
    uint64_t enters = 0;
    for (GameObject* go : bodies) h.Add(go->transform().position());
    for (const Counter* c : counters) {
        h.Add(c->enters);
        h.Add(c->exits);
        enters += c->enters;
    }
    EXPECT_GT(enters, 0u) << "the run is busy enough to tell runs apart";
    EXPECT_GT(particles->particleCount(), 0u);
    h.Add(uint64_t(particles->particleCount()));
    for (size_t i = 0; i < particles->particleCount(); ++i) h.Add(particles->positions()[i]);
    return h.value;
}

// A change of the engine that moves this state on purpose updates the value, from the line
// that the failing test prints, in the same commit.
constexpr uint64_t kCommittedStateHash = 0xb86dfc002f789b8dull;

TEST(DeterminismTest, TheSameScriptedRunGivesTheSameState) {
    const uint64_t first = ScriptedRun();
    const uint64_t second = ScriptedRun();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, kCommittedStateHash) << "end state 0x" << std::hex << first;
}

}  // namespace
