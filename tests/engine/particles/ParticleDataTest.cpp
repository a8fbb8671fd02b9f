/*
 * Reads particle prefabs from JSON text and checks the settings that come out, the messages logged
 * on the way and how a clone of the result plays. The fixture fills a component registry,
 * SceneReader uses it to build a detached template, and the tests inspect the template's
 * ParticleSystem. The first test then instantiates the template and ticks the world, because a
 * template does not play by itself.
 */
#include "engine/particles/ParticleComponents.h"

#include "engine/core/GameObject.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneReader.h"
#include "support/TestWorld.h"

#include <cmath>

using namespace engine;

namespace {

// Registration happens in the constructor because SceneReader is handed the registry and must find
// ParticleSystem in it when it meets that type name in the text.
class ParticleDataTest : public test::WorldTest {
protected:
    ParticleDataTest() {
        RegisterEngineComponents(registry);
        RegisterParticleComponents(registry);
    }
    ComponentRegistry registry;
};

TEST_F(ParticleDataTest, TemplateSetsEverySettingAndClonesPlayThem) {
    const char* text = R"({"name": "Confetti", "components": [{"type": "ParticleSystem", "fields": {
        "main": {"duration": 2, "looping": false, "startLifetime": [0.5, 1.5], "startSpeed": 3,
                 "startSize": [0.1, 0.2], "startColor": ["#FF0000", [0, 0, 1]], "gravityModifier": 0.5,
                 "simulationSpace": "World", "playOnAwake": true, "maxParticles": 25},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 10}, {"time": 0.5, "count": 40, "cycles": 2, "interval": 0.1}]},
        "shape": {"type": "Box", "boxSize": [2, 0.5, 2], "position": [0, 3, 0], "rotation": [90, 0, 0]}}}]})";
    std::unique_ptr<GameObject> tmpl = SceneReader(registry).ReadTemplate(text, "Prefabs/Confetti.prefab");
    ASSERT_NE(tmpl, nullptr);
    // The message after << is evaluated only when the check fails, which means there is at least
    // one line, so indexing the first is valid.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
    const ParticleSystem* read = tmpl->GetComponent<ParticleSystem>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->main.duration, 2.0f);
    EXPECT_FALSE(read->main.looping);
    EXPECT_EQ(read->main.startLifetime.min, 0.5f);
    EXPECT_EQ(read->main.startLifetime.max, 1.5f);
    EXPECT_TRUE(read->main.startSpeed.IsConstant());
    // Neither colour in the text gives an alpha, one being a hex string and the other three
    // numbers; both must come out with alpha 1.
    EXPECT_EQ(read->main.startColor.min, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(read->main.startColor.max, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(read->main.simulationSpace, ParticleSimulationSpace::World);
    EXPECT_EQ(read->main.maxParticles, 25);
    ASSERT_EQ(read->emission.bursts.size(), 2u);
    EXPECT_EQ(read->emission.bursts[1].cycles, 2);
    EXPECT_EQ(read->shape.type, ParticleShapeType::Box);
    EXPECT_EQ(read->shape.rotation, glm::vec3(90, 0, 0));

    auto* ps = GameObject::Instantiate(*tmpl)->GetComponent<ParticleSystem>();
    Tick();
    EXPECT_EQ(ps->particleCount(), 10u);
    // The box's thin Y side is turned onto Z; it sits 3 units up.
    for (const glm::vec3& p : ps->positions()) {
        // Half of the box's 0.5 height is 0.25, and the 90 degree turn about x lays that side
        // along z. The side of 2 now stands upright, giving 3 plus or minus 1 in y. This holds
        // right after the first tick, before the start speed has moved anything.
        EXPECT_LE(std::abs(p.z), 0.25f + 1e-5f);
        EXPECT_NEAR(p.y, 3.0f, 1.0f + 1e-5f);
    }
    // The burst at 0.5 s fires in the 31st frame and this reaches the 32nd. Its 40 particles are
    // more than the pool can take, however many of the first ten are left.
    Tick(31);
    EXPECT_EQ(ps->particleCount(), 25u) << "the pool of 25 caps the second burst";
}

TEST_F(ParticleDataTest, BadSettingsAreReportedAndTheRestIsKept) {
    const char* text = R"({"name": "Smoke", "components": [{"type": "ParticleSystem", "fields": {
        "main": {"duration": 3, "lifetime": 2, "maxParticles": 2000000000, "startSize": [1, 2, 3], "simulationSpace": "Screen"},
        "shape": {"type": "Cone", "angle": 10}}}]})";
    std::unique_ptr<GameObject> tmpl = SceneReader(registry).ReadTemplate(text, "Prefabs/Smoke.prefab");
    ASSERT_NE(tmpl, nullptr);
    const ParticleSystem* ps = tmpl->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->main.duration, 3.0f);
    EXPECT_EQ(ps->main.startSize.min, 1.0f) << "left at its default";
    EXPECT_EQ(ps->main.simulationSpace, ParticleSimulationSpace::Local);
    EXPECT_EQ(ps->shape.angle, 10.0f);
    const std::string where = "[SceneData] Prefabs/Smoke.prefab: object '/Smoke', field 'ParticleSystem.main': ";
    // The whole list is compared, so the order counts too. It is not the order of the text:
    // maxParticles stands before startSize and simulationSpace there but is reported last.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               where + "unknown key 'lifetime'",
                               where + "unknown value 'Screen' (one of: Local, World)",
                               where + "expected a number or [min, max], got an array",
                               where + "maxParticles must be between 0 and 100000, got 2000000000",
                           }));
    // The rejected number leaves the default in place. Comparing with a fresh module keeps this
    // right if the default changes.
    EXPECT_EQ(ps->main.maxParticles, ParticleMainModule{}.maxParticles);
}

}  // namespace
