/*
 * Follows a renderer from its own state to what a frame is given. World bounds come from the
 * mesh's local box and the chain of transforms, and are checked while objects and their parents
 * move, turn and scale. A material is shared between renderers until material() is called on one
 * of them, which gives that renderer its own copy. RenderScene::Collect gathers renderers and
 * particles into lists, and the tests call it again after each change to see the new state.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "support/TestWorld.h"

#include <glm/gtc/epsilon.hpp>

#include <cmath>

using namespace engine;

namespace {

// Compares each component with an absolute tolerance, because rotations go through sines and
// cosines that do not come out exact.
bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

class MeshRendererTest : public test::WorldTest {
protected:
    MeshRenderer* MakeRenderer(const char* name, const char* mesh, std::shared_ptr<Material> material = nullptr,
                               GameObject* parent = nullptr) {
        GameObject* go = parent ? parent->CreateChild(name) : GameObject::Create(name);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->SetSharedMaterial(std::move(material));
        return r;
    }
};

TEST_F(MeshRendererTest, WorldBoundsFollowScaleRotationAndParents) {
    struct Case {
        const char* name;
        glm::vec3 position, euler, scale;
        glm::vec3 center, extents;
    };
    const float d = std::sqrt(0.5f);  // half diagonal of a unit square
    // A quarter turn about Y swaps the scaled half sizes 1 and 1.5 between x and z. At 45 degrees
    // the half size along x is 0.5 * 0.7071 + 0.5 * 0.7071 = 0.7071, which is d.
    const Case cases[] = {
        {"moved", {3, 4, 5}, {0, 0, 0}, {1, 1, 1}, {3, 4, 5}, {0.5f, 0.5f, 0.5f}},
        {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 1, 3}, {0, 0, 0}, {1.0f, 0.5f, 1.5f}},
        {"scaled then turned a quarter", {10, 0, 0}, {0, 90, 0}, {2, 1, 3}, {10, 0, 0}, {1.5f, 0.5f, 1.0f}},
        {"turned 45 degrees", {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, {d, 0.5f, d}},
    };
    for (const Case& c : cases) {
        MeshRenderer* r = MakeRenderer(c.name, "cube");
        r->transform().SetPosition(c.position);
        r->transform().SetEulerAngles(c.euler);
        r->transform().SetLocalScale(c.scale);
        EXPECT_TRUE(Near(r->bounds().center(), c.center)) << c.name;
        EXPECT_TRUE(Near(r->bounds().extents(), c.extents)) << c.name;
    }

    // A cylinder (height 2) under a parent scaled by 2 and lying on its side along X.
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetLocalScale({2, 2, 2});
    MeshRenderer* child = MakeRenderer("child", "cylinder", nullptr, parent);
    child->transform().SetLocalPosition({0, 1, 0});
    child->transform().SetLocalEulerAngles({0, 0, 90});
    // The parent's scale doubles the child's offset of 1 to y = 2. The cylinder's half height of 1
    // turns onto x and its radius of 0.5 covers y and z, so doubling gives 2, 1, 1.
    EXPECT_TRUE(Near(child->bounds().center(), {0, 2, 0}));
    EXPECT_TRUE(Near(child->bounds().extents(), {2, 1, 1}));

    // The bounds follow later moves, also of the parent.
    (void)child->bounds();
    // The bounds were read just before this move, so a box remembered from that call would fail
    // the next check.
    parent->transform().SetPosition({0, 0, 7});
    EXPECT_TRUE(Near(child->bounds().center(), {0, 2, 7}));
    child->SetMesh("sphere");
    EXPECT_TRUE(Near(child->bounds().extents(), {1, 1, 1}));
}

// Without a mesh the local box is empty, yet the world box still has a usable value: it shrinks to
// the object's position, with min equal to max.
TEST_F(MeshRendererTest, UnknownMeshIsReportedAndLeavesAPointBox) {
    MeshRenderer* r = MakeRenderer("Pan", "frying-pan");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"MeshRenderer on 'Pan': unknown mesh 'frying-pan'"}));
    EXPECT_EQ(r->mesh(), nullptr);
    r->transform().SetPosition({1, 2, 3});
    EXPECT_EQ(r->bounds().min, glm::vec3(1, 2, 3));
    EXPECT_EQ(r->bounds().max, glm::vec3(1, 2, 3));
    EXPECT_TRUE(r->localBounds().IsEmpty());
}

TEST_F(MeshRendererTest, SharedMaterialChangesReachEveryRendererButAnInstanceIsItsOwn) {
    auto belt = Material::Create("Belt");
    belt->SetMainTexture("Textures/belt.png");
    MeshRenderer* a = MakeRenderer("A", "plane", belt);
    MeshRenderer* b = MakeRenderer("B", "plane", belt);
    MeshRenderer* c = MakeRenderer("C", "plane", belt);

    belt->SetMainTextureOffset({0.25f, 0.0f});
    EXPECT_EQ(a->sharedMaterial()->mainTextureOffset(), glm::vec2(0.25f, 0.0f));
    EXPECT_EQ(b->sharedMaterial()->mainTextureOffset(), glm::vec2(0.25f, 0.0f));

    // The first call to material() copies the current shared material, offset included, and makes
    // the renderer draw with the copy. From here on changes to belt no longer reach C, while A and
    // B still follow it.
    const std::shared_ptr<Material> own = c->material();
    EXPECT_NE(own, belt);
    EXPECT_EQ(own->name(), "Belt (Instance)");
    EXPECT_EQ(own->mainTexture(), "Textures/belt.png");
    EXPECT_EQ(own->mainTextureOffset(), glm::vec2(0.25f, 0.0f)) << "the instance starts as a copy";
    EXPECT_EQ(c->material(), own) << "made once";
    EXPECT_EQ(c->sharedMaterial(), own) << "the renderer now draws with its instance";

    own->SetMainTextureOffset({0.0f, 0.5f});
    belt->SetMainTextureOffset({0.75f, 0.0f});
    EXPECT_EQ(belt->mainTextureOffset(), glm::vec2(0.75f, 0.0f)) << "the instance left the asset alone";
    EXPECT_EQ(b->sharedMaterial()->mainTextureOffset(), glm::vec2(0.75f, 0.0f));
    EXPECT_EQ(c->sharedMaterial()->mainTextureOffset(), glm::vec2(0.0f, 0.5f)) << "the asset left the instance alone";

    // Assigning a shared material drops the instance along with its changed offset.
    c->SetSharedMaterial(belt);
    EXPECT_FALSE(c->HasMaterialInstance());
    EXPECT_NE(c->material(), belt) << "asking again makes a new instance";

    MeshRenderer* bare = MakeRenderer("bare", "cube");
    EXPECT_EQ(bare->sharedMaterial(), nullptr);
    EXPECT_NE(bare->material(), nullptr);
}

TEST_F(MeshRendererTest, RenderSceneListsActiveEnabledRenderersAndWorldParticles) {
    auto red = Material::Create("Red", {1, 0, 0, 1});
    MeshRenderer* shown = MakeRenderer("shown", "cube", red);
    MeshRenderer* disabled = MakeRenderer("disabled", "cube", red);
    disabled->SetEnabled(false);
    MeshRenderer* hidden = MakeRenderer("hidden", "sphere", red);
    hidden->gameObject().SetActive(false);
    log.Clear();
    MakeRenderer("meshless", "nothing");
    // A detached object is not part of the world, so its renderer must stay out of the list
    // although it has a mesh.
    auto tmpl = GameObject::CreateDetached("template");
    tmpl->AddComponent<MeshRenderer>()->SetMesh("cube");

    // A local-space system on a moved object: its particles are reported in world space.
    GameObject* emitter = GameObject::Create("emitter");
    emitter->transform().SetPosition({0, 5, 0});
    emitter->AddComponent<ParticleSystem>(
        ParticleSystem::MainModule{.startLifetime = 10.0f, .startSpeed = 0.0f},
        ParticleSystem::EmissionModule{.rateOverTime = 0.0f, .bursts = {{.count = 3}}},
        ParticleSystem::ShapeModule{.angle = 0.0f, .radius = 0.0f});
    GameObject::Create("idle")->AddComponent<ParticleSystem>(ParticleSystem::MainModule{.playOnAwake = false});
    Tick();

    RenderScene& scene = world.GetSystem<RenderScene>();
    scene.Collect(world);
    ASSERT_EQ(scene.meshes().size(), 1u);
    const MeshDraw& draw = scene.meshes()[0];
    EXPECT_EQ(draw.renderer, shown);
    EXPECT_EQ(draw.mesh, shown->mesh().get());
    EXPECT_EQ(draw.material, red.get());
    ASSERT_EQ(scene.particleBatches().size(), 1u) << "systems without particles are left out";
    EXPECT_EQ(scene.particleBatches()[0].count, 3u);
    ASSERT_EQ(scene.particles().size(), 3u);
    // With zero speed and radius the particle stays at the system's local origin, so y = 5 can
    // only come from the emitter's own position.
    EXPECT_TRUE(Near(scene.particles()[0].position, {0, 5, 0}));

    disabled->SetEnabled(true);
    hidden->gameObject().SetActive(true);
    shown->transform().SetPosition({4, 0, 0});
    scene.Collect(world);
    // The two renderers switched back on join the first, 1 + 2 = 3. The meshless one and the
    // template still stay out.
    ASSERT_EQ(scene.meshes().size(), 3u);
    for (const MeshDraw& m : scene.meshes()) {
        if (m.renderer == shown) {
            EXPECT_TRUE(Near(m.worldBounds.center(), {4, 0, 0}));
        }
    }

    const MeshDraw* meshes = scene.meshes().data();
    const ParticleDraw* particles = scene.particles().data();
    // The Tick lets the destruction go through before the list is rebuilt. The list then shrinks
    // from 3 to 2, which fits the memory it already has, and the three particles are still alive
    // thanks to their 10 second lifetime.
    Object::Destroy(&disabled->gameObject());
    Tick();
    scene.Collect(world);
    EXPECT_EQ(scene.meshes().size(), 2u) << "destroyed renderers leave the list";
    EXPECT_EQ(scene.meshes().data(), meshes) << "the lists keep their memory";
    EXPECT_EQ(scene.particles().data(), particles);

    // A clone of a renderer is drawn too, with the same mesh and material.
    GameObject* copy = GameObject::Instantiate(shown->gameObject());
    auto* copied = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->mesh(), shown->mesh());
    EXPECT_EQ(copied->sharedMaterial(), red);
    scene.Collect(world);
    EXPECT_EQ(scene.meshes().size(), 3u);
}

}  // namespace
