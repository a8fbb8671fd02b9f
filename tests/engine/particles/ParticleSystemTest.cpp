/*
 * Steps particle systems through a test world at 60 frames a second and checks how many particles
 * live, where they are and when the system counts as playing or alive. Most expectations are frame
 * counts, and they depend on the first tick being time 0: it fires the bursts due at the start and
 * leaves their particles at age 0. Something due at time t therefore shows after 60t + 1 ticks, so
 * 0.5 s means the 31st. Small helpers build systems whose count changes for one reason at a time.
 */
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/TestWorld.h"

#include <glm/gtc/epsilon.hpp>

#include <cmath>
#include <vector>

using namespace engine;
using Main = ParticleSystem::MainModule;
using Emission = ParticleSystem::EmissionModule;
using Shape = ParticleSystem::ShapeModule;

namespace {

// Particles that sit still and live long, so only emission changes the count.
Main Still(float lifetime = 100.0f) {
    return {.duration = 1.0f, .startLifetime = lifetime, .startSpeed = 0.0f};
}

// The steady rate is set to zero so that the count comes from the bursts alone.
Emission BurstOnly(std::vector<ParticleBurst> bursts) {
    return {.rateOverTime = 0.0f, .bursts = std::move(bursts)};
}

// The settings are passed in as the component is added, and the system then plays without a call
// to Play. Its first tick already uses them.
ParticleSystem* MakeSystem(const char* name, Main main, Emission emission = {}, Shape shape = {}) {
    return GameObject::Create(name)->AddComponent<ParticleSystem>(std::move(main), std::move(emission), shape);
}

class ParticleSystemTest : public test::WorldTest {};

TEST_F(ParticleSystemTest, StopEmittingLetsParticlesFlyOnAndClearRemovesThem) {
    Main main{.duration = 5.0f, .startLifetime = 1.0f, .startSpeed = 2.0f};
    // With no angle and no radius the particles leave from one point straight along +z, so z alone
    // tells how far they have flown.
    Shape shape{.angle = 0.0f, .radius = 0.0f};
    ParticleSystem* a = MakeSystem("A", main, {.rateOverTime = 60.0f}, shape);
    ParticleSystem* b = MakeSystem("B", main, {.rateOverTime = 60.0f}, shape);
    // 60 particles a second is one per frame. The lifetime of 1 s is 60 frames, so none of the 30
    // has expired yet.
    Tick(30);
    ASSERT_EQ(a->particleCount(), 30u);
    ASSERT_EQ(b->particleCount(), 30u);

    a->Stop(StopBehavior::StopEmitting);
    b->Stop(StopBehavior::StopEmittingAndClear);
    // Stop ends playing at once, even with particles left. A cycle that merely runs out stays
    // playing until its last particle is gone, as ParticlesExpireAtTheirLifetime checks.
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(a->IsAlive()) << "particles are still in the air";
    EXPECT_EQ(b->particleCount(), 0u);
    EXPECT_FALSE(b->IsAlive());

    const float zBefore = a->positions()[0].z;
    Tick(10);
    EXPECT_EQ(a->particleCount(), 30u) << "no new particles, none lost before their lifetime";
    EXPECT_EQ(b->particleCount(), 0u);
    float zAfter = 0.0f;
    for (const glm::vec3& p : a->positions()) zAfter = std::max(zAfter, p.z);
    EXPECT_GT(zAfter, zBefore) << "the stopped system's particles keep moving";

    // The youngest particles were emitted around frame 30 and this is frame 100, about 70 frames
    // later and past their lifetime of 60.
    Tick(60);
    EXPECT_EQ(a->particleCount(), 0u);
    EXPECT_FALSE(a->IsAlive());

    a->Play();
    Tick(6);
    EXPECT_EQ(a->particleCount(), 6u) << "Play starts emitting again";
}

TEST_F(ParticleSystemTest, BurstsFireTheirCountAtTheirTimeAndCycles) {
    // One system run for a number of frames from its own creation. The count includes the first
    // tick, which is time 0.
    struct Case {
        const char* name;
        std::vector<ParticleBurst> bursts;
        bool looping;
        int frames;
        size_t expected;
    };
    // Cycles of 0 repeat until the duration ends: with an interval of 0.25 they fire at 0, 0.25,
    // 0.5 and 0.75, which makes 4. The end itself is excluded, so a burst at 1.0 does not fire in
    // a one-second cycle. A looping system starts its second round in frame 61.
    const std::vector<Case> cases = {
        {"at start", {{.time = 0.0f, .count = 5}}, false, 1, 5},
        {"before its time", {{.time = 0.5f, .count = 7}}, false, 30, 0},
        {"in the frame that reaches its time", {{.time = 0.5f, .count = 7}}, false, 31, 7},
        {"four cycles", {{.time = 0.0f, .count = 3, .cycles = 4, .interval = 0.1f}}, false, 61, 12},
        {"cycles cut by the duration", {{.time = 0.0f, .count = 1, .cycles = 0, .interval = 0.25f}}, false, 120, 4},
        {"at the cycle's end never", {{.time = 1.0f, .count = 9}}, false, 120, 0},
        {"once per loop, first loop", {{.time = 0.0f, .count = 2}}, true, 60, 2},
        {"once per loop, second loop", {{.time = 0.0f, .count = 2}}, true, 61, 4},
        {"two bursts", {{.time = 0.0f, .count = 1}, {.time = 0.2f, .count = 10}}, false, 20, 11},
    };
    for (const Case& c : cases) {
        Main main = Still();
        main.looping = c.looping;
        ParticleSystem* ps = MakeSystem(c.name, main, BurstOnly(c.bursts));
        Tick(c.frames);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.name;
        // Each case removes its system and runs one more frame before the next is set up, so
        // systems do not pile up in the shared world.
        Object::Destroy(&ps->gameObject());
        Tick();
    }
}

TEST_F(ParticleSystemTest, ParticlesExpireAtTheirLifetime) {
    ParticleSystem* exact =
        MakeSystem("exact", {.duration = 0.1f, .looping = false, .startLifetime = 0.5f}, BurstOnly({{.count = 1}}));
    Main randomMain{.duration = 0.1f, .looping = false, .startLifetime = MinMaxFloat(0.2f, 0.4f)};
    ParticleSystem* ranged = MakeSystem("ranged", randomMain, BurstOnly({{.count = 50}}));
    Tick();  // emitted at age 0
    ASSERT_EQ(exact->particleCount(), 1u);
    ASSERT_EQ(ranged->particleCount(), 50u);

    // Gathered into one flag, so a broken rule gives a single failure instead of one for each
    // particle in each frame.
    bool agesBelowLifetimes = true;
    for (int frame = 1; frame <= 29; ++frame) {
        Tick();
        for (size_t i = 0; i < ranged->particleCount(); ++i)
            agesBelowLifetimes = agesBelowLifetimes && ranged->ages()[i] < ranged->lifetimes()[i];
        // 0.2 s is 12 frames, so at age 11 frames even the shortest possible life is not over.
        if (frame == 11) {
            EXPECT_EQ(ranged->particleCount(), 50u) << "none lives less than 0.2 s";
        }
    }
    EXPECT_TRUE(agesBelowLifetimes);
    EXPECT_EQ(ranged->particleCount(), 0u) << "none lives past 0.4 s (24 frames)";
    EXPECT_FALSE(ranged->IsPlaying()) << "a finished cycle without particles stops";
    EXPECT_EQ(exact->particleCount(), 1u) << "29/60 s old";
    EXPECT_TRUE(exact->IsPlaying()) << "the cycle is over but a particle is left";
    EXPECT_FALSE(exact->IsEmitting());
    // This tick brings the age to 30/60 s, equal to the lifetime. A particle goes when its age
    // reaches the lifetime, not one frame later.
    Tick();
    EXPECT_EQ(exact->particleCount(), 0u) << "gone at exactly 0.5 s";
    EXPECT_FALSE(exact->IsPlaying());
    EXPECT_FALSE(exact->IsAlive());
}

// Positions, sizes and colours of a seeded run with every start value random.
std::vector<float> SeededRun(uint32_t seed) {
    test::TestWorld tw;
    // Seeded before the systems exist, so their random start values come from this seed and not
    // from what an earlier run left in the generator.
    Random::InitState(seed);
    Main main{.startLifetime = MinMaxFloat(0.5f, 2.0f),
              .startSpeed = MinMaxFloat(1.0f, 3.0f),
              .startSize = MinMaxFloat(0.1f, 0.3f),
              .startColor = MinMaxColor(glm::vec4(1, 0, 0, 1), glm::vec4(0, 0, 1, 1)),
              .gravityModifier = 0.5f};
    auto* cone = GameObject::Create("cone")->AddComponent<ParticleSystem>(
        main, Emission{.rateOverTime = 40.0f, .bursts = {{.count = 20}}}, Shape{.angle = 30.0f, .radius = 0.5f});
    auto* box = GameObject::Create("box")->AddComponent<ParticleSystem>(
        main, Emission{.rateOverTime = 25.0f}, Shape{.type = ParticleShapeType::Box, .boxSize = {2, 1, 3}});
    // 90 frames are 1.5 s, inside the lifetime range of 0.5 to 2 s, so the state compared comes
    // from a run in which some particles have expired and others live on.
    tw.Tick(90);
    std::vector<float> state;
    for (const ParticleSystem* ps : {cone, box}) {
        for (size_t i = 0; i < ps->particleCount(); ++i) {
            const glm::vec3 p = ps->positions()[i];
            state.insert(state.end(), {p.x, p.y, p.z, ps->sizes()[i], ps->colors()[i].r, ps->ages()[i]});
        }
    }
    return state;
}

TEST(ParticleDeterminism, SameSeedGivesTheSameRun) {
    const std::vector<float> first = SeededRun(7);
    // Guards against two empty runs comparing equal. There are six floats per particle, so more
    // than 100 means at least 17 particles.
    ASSERT_GT(first.size(), 100u);
    // Compared exactly, without tolerance: the same seed must repeat every float.
    EXPECT_EQ(SeededRun(7), first);
    EXPECT_NE(SeededRun(8), first);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildrenUnlessAskedNotTo) {
    const Emission rate{.rateOverTime = 60.0f};
    ParticleSystem* parent = MakeSystem("parent", Still(), rate);
    GameObject* child = parent->gameObject().CreateChild("child");
    auto* childPs = child->AddComponent<ParticleSystem>(Still(), rate);
    auto* grandPs = child->CreateChild("grandchild")->AddComponent<ParticleSystem>(Still(), rate);
    Tick(10);

    // The second argument keeps the stop to this system; left out, it reaches the whole subtree.
    parent->Stop(StopBehavior::StopEmitting, false);
    EXPECT_FALSE(parent->IsPlaying());
    EXPECT_TRUE(childPs->IsPlaying());

    // The parent has already stopped, yet the call must still be passed on to the children. The
    // default behaviour only ends emission, so the ten particles of each system stay.
    parent->Stop();
    EXPECT_FALSE(childPs->IsEmitting());
    EXPECT_FALSE(grandPs->IsEmitting());
    Tick(10);
    EXPECT_EQ(parent->particleCount(), 10u);
    EXPECT_EQ(childPs->particleCount(), 10u) << "children's particles fly on too";
    EXPECT_EQ(grandPs->particleCount(), 10u);
    EXPECT_TRUE(parent->IsAlive());

    childPs->Play();  // the child and its own children only
    EXPECT_FALSE(parent->IsPlaying());
    EXPECT_TRUE(grandPs->IsPlaying());

    // Clearing also reaches the child and grandchild that were started again on their own, though
    // the parent itself was not playing.
    parent->Stop(StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent->IsAlive());
    EXPECT_EQ(childPs->particleCount() + grandPs->particleCount(), 0u);

    parent->Play();
    EXPECT_TRUE(parent->IsPlaying() && childPs->IsPlaying() && grandPs->IsPlaying());
}

TEST_F(ParticleSystemTest, PoolHoldsAtMostMaxParticlesWithoutReallocating) {
    Main main = Still(0.5f);
    main.maxParticles = 50;
    main.looping = true;
    main.duration = 1.0f;
    ParticleSystem* ps = MakeSystem("pool", main, BurstOnly({{.time = 0.0f, .count = 80}}));
    Tick();
    EXPECT_EQ(ps->particleCount(), 50u);
    EXPECT_EQ(ps->capacity(), 50u);
    // Kept to compare after the pool has been emptied and filled again; a changed address would
    // mean the storage was allocated anew.
    const glm::vec3* storage = ps->positions().data();

    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 50u) << "a full pool drops new particles";
    // The lifetime of 0.5 s is 30 frames, so the burst from the first tick has just expired.
    Tick(30);
    EXPECT_EQ(ps->particleCount(), 0u);
    // The ticks now add up to 1 + 30 + 31 = 62. The second loop starts in the 61st, so its burst
    // is one frame old.
    Tick(31);  // the next loop's burst
    EXPECT_EQ(ps->particleCount(), 50u);
    EXPECT_EQ(ps->positions().data(), storage) << "the pool is never reallocated while running";
}

TEST_F(ParticleSystemTest, SimulationSpaceDecidesWhetherParticlesFollowTheObject) {
    const Main local{.startLifetime = 10.0f, .startSpeed = 0.0f};
    Main inWorld = local;
    inWorld.simulationSpace = ParticleSimulationSpace::World;
    Main falling = inWorld;
    falling.gravityModifier = 1.0f;
    Main fallingLocal = local;
    fallingLocal.gravityModifier = 1.0f;
    // A point shape puts each particle exactly at its object's origin, so the expected positions
    // need no allowance for spread.
    const Shape point{.angle = 0.0f, .radius = 0.0f};
    ParticleSystem* l = MakeSystem("local", local, BurstOnly({{.count = 1}}), point);
    ParticleSystem* w = MakeSystem("world", inWorld, BurstOnly({{.count = 1}}), point);
    ParticleSystem* f = MakeSystem("falling", falling, BurstOnly({{.count = 1}}), point);
    ParticleSystem* fl = MakeSystem("falling local", fallingLocal, BurstOnly({{.count = 1}}), point);
    fl->transform().SetEulerAngles({0, 0, 90});  // local −Y is world +X: gravity must still pull down
    // The order matters: place the objects, emit during one tick, then move them 10 along x. Only
    // particles simulated in local space should make that move too.
    for (ParticleSystem* ps : {l, w, f}) ps->transform().SetPosition({1, 2, 3});
    Tick();
    for (ParticleSystem* ps : {l, w, f}) ps->transform().SetPosition({11, 2, 3});
    Tick(60);

    // Positions are stored in the system's simulation space, so local ones must be converted
    // before they are compared. The fourth component is 1 so that the translation applies.
    auto worldPos = [](const ParticleSystem* ps) {
        return glm::vec3(ps->SimulationToWorld() * glm::vec4(ps->positions()[0], 1.0f));
    };
    EXPECT_TRUE(glm::all(glm::epsilonEqual(worldPos(l), glm::vec3(11, 2, 3), 1e-4f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(worldPos(w), glm::vec3(1, 2, 3), 1e-4f)));
    EXPECT_NEAR(f->velocities()[0].y, -9.81f, 1e-3f) << "one second of gravity";
    EXPECT_NEAR(f->positions()[0].x, 1.0f, 1e-5f);
    // One second of free fall is about 4.9 units. The bound of 4.5 leaves room for the error of
    // stepping in frames.
    EXPECT_LT(f->positions()[0].y, 2.0f - 4.5f);
    const glm::vec3 fallen = worldPos(fl);
    // Gravity applied along the turned local axes would have carried this particle along world x
    // instead of down.
    EXPECT_NEAR(fallen.x, 0.0f, 1e-4f);
    // This system stayed at height 0 while the other started at 2, so the 2 is taken off before
    // the falls are compared.
    EXPECT_NEAR(fallen.y, worldPos(f).y - 2.0f, 1e-4f) << "the same fall as in world space";
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimTheirParticles) {
    // In world space, positions and velocities can be checked directly, with the object's
    // placement and rotation already in them.
    Main main{.startLifetime = 10.0f, .startSpeed = 1.0f, .simulationSpace = ParticleSimulationSpace::World};
    ParticleSystem* box = MakeSystem("box", main, BurstOnly({{.count = 200}}),
                                     {.type = ParticleShapeType::Box, .boxSize = {2, 4, 6}, .position = {0, 10, 0}});
    ParticleSystem* cone = MakeSystem("cone", main, BurstOnly({{.count = 200}}), {.angle = 30.0f, .radius = 0.5f});
    // Facing down: the cone opens along world −Y.
    cone->transform().SetEulerAngles({90, 0, 0});
    Tick();
    ASSERT_EQ(box->particleCount(), 200u);
    ASSERT_EQ(cone->particleCount(), 200u);

    // The bounds start inside out, so the first particle sets both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : box->positions()) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The box is centred on y 10 with half sizes 1, 2 and 3, so y runs from 8 to 12.
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(lo, glm::vec3(-1, 8, -3))) &&
                glm::all(glm::lessThanEqual(hi, glm::vec3(1, 12, 3))));
    EXPECT_GT(hi.z - lo.z, 4.0f) << "spread over the box";
    for (const glm::vec3& v : box->velocities()) EXPECT_EQ(v, glm::vec3(0, 0, 1));

    float widest = 0.0f;
    for (size_t i = 0; i < cone->particleCount(); ++i) {
        const glm::vec3 p = cone->positions()[i];
        const glm::vec3 v = cone->velocities()[i];
        // After the turn the cone's base disc lies flat in the xz plane. Particles of age 0 are
        // still on it, so their height is 0 and their distance from the axis is at most the
        // radius.
        EXPECT_NEAR(p.y, 0.0f, 1e-5f);
        EXPECT_LE(std::hypot(p.x, p.z), 0.5f + 1e-5f);
        EXPECT_NEAR(glm::length(v), 1.0f, 1e-5f);
        // For a unit velocity, -v.y is the cosine of its angle to straight down. Rounding can push
        // it just past 1, where acos gives NaN, hence the clamp.
        const float angle = glm::degrees(std::acos(std::clamp(-v.y, -1.0f, 1.0f)));
        EXPECT_LE(angle, 30.0f + 1e-3f);
        widest = std::max(widest, angle);
    }
    EXPECT_GT(widest, 20.0f) << "the cone opens up";
}

TEST_F(ParticleSystemTest, ClonesCopySettingsAndStartFresh) {
    auto tmpl = GameObject::CreateDetached("Smoke");
    auto* original = tmpl->AddComponent<ParticleSystem>(Still(), BurstOnly({{.count = 4}}));
    // Changed after construction, so the clone must copy the current field. A burst of 4 capped to
    // 3 then shows that both the burst and the limit came across.
    original->main.maxParticles = 3;
    Tick();
    EXPECT_FALSE(original->IsPlaying()) << "a template never plays";

    GameObject* clone = GameObject::Instantiate(*tmpl);
    auto* ps = clone->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->IsPlaying()) << "play on awake";
    Tick();
    EXPECT_EQ(ps->particleCount(), 3u);
    EXPECT_EQ(ps->emission.bursts.size(), 1u);

    clone->SetActive(false);
    Tick(5);
    EXPECT_EQ(ps->particleCount(), 3u) << "an inactive system is not stepped";
    // An inactive system leaves the simulation's list altogether, and the detached template is not
    // in it either.
    EXPECT_EQ(world.GetSystem<ParticleSimulation>().systems().size(), 0u);
    clone->SetActive(true);
    // Checked before any tick: the old particles are cleared by the activation itself, not by the
    // next step.
    EXPECT_EQ(ps->particleCount(), 0u) << "re-activation starts a fresh cycle";
    Tick();
    EXPECT_EQ(ps->particleCount(), 3u);
}

}  // namespace
