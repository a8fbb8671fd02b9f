/*
 * Checks how an EffectManager clones its registered templates, where the clones are placed and
 * when they disappear. The fixture builds one manager, hangs switched-off templates under it, and
 * the tests play them by name and step the world in frames of 1/60 s. Clones are counted through
 * the root objects of the active scene, which is where they land unless a root effect has been
 * set. The last test builds its objects from scene data instead, because that route accepts a list
 * with a repeated name, which AddResource refuses.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneReader.h"
#include "framework/EffectManager.h"
#include "framework/EffectResource.h"
#include "framework/FrameworkComponents.h"
#include "support/TestWorld.h"
#include "support/VecNear.h"

#include <gmock/gmock.h>

#include <functional>

using namespace engine;
using TavikLib::EffectManager;
using TavikLib::EffectResource;

namespace {

class EffectManagerTest : public test::WorldTest {
protected:
    EffectManagerTest() {
        GameObject* go = GameObject::Create("EffectManager");
        manager = go->AddComponent<EffectManager>();
    }
    // A switched-off template under the manager, turned and scaled.
    EffectResource* Template(const std::string& name, float lifeTime) {
        // Templates hang under the manager, so they are not scene roots and Roots() does not count
        // them.
        GameObject* t = manager->gameObject().CreateChild(name);
        t->transform().SetLocalEulerAngles({0, 90, 0});
        t->transform().SetLocalScale({2, 2, 2});
        t->CreateChild("Particles");
        t->SetActive(false);
        auto* r = t->AddComponent<EffectResource>();
        r->SetLifeTime(lifeTime);
        // The manager may refuse the resource because its name is taken; the pointer is returned
        // all the same, so a result here does not prove registration.
        manager->AddResource(r);
        return r;
    }
    size_t Roots() const { return Scenes().size(); }
    std::vector<GameObject*> Scenes() const { return world.ActiveScene().RootObjects(); }

    EffectManager* manager = nullptr;
};

TEST_F(EffectManagerTest, PlayClonesTheTemplateSwitchedOnAtThePositionAndKeepsItsTurnAndScale) {
    Template("Smoke_FX", -1.0f);
    EXPECT_EQ(manager->Play("Nothing", {1, 2, 3}), nullptr);
    // The one root is the manager itself: the unknown name created no object.
    EXPECT_EQ(Roots(), 1u);
    GameObject* clone = manager->Play("Smoke_FX", {1, 2, 3});
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->activeSelf());
    EXPECT_EQ(clone->parent(), nullptr);
    // The one child is the copy of "Particles", so the whole subtree is cloned and not just the
    // template object.
    EXPECT_EQ(clone->childCount(), 1u);
    EXPECT_TRUE(test::Near(clone->transform().position(), glm::vec3(1, 2, 3), 1e-4f));
    EXPECT_TRUE(test::Near(clone->transform().localEulerAngles(), glm::vec3(0, 90, 0), 1e-4f));
    EXPECT_TRUE(test::Near(clone->transform().localScale(), glm::vec3(2, 2, 2), 1e-4f));
    // Without a position the clone goes to the origin. This is the second clone, which the root
    // count below includes.
    EXPECT_TRUE(test::Near(manager->Play("Smoke_FX")->transform().position(), glm::vec3(0, 0, 0), 1e-4f));
    // 600 frames are 10 s. The three roots left are the manager and the two clones.
    Tick(600);
    EXPECT_EQ(Roots(), 3u);  // a negative life time never ends
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EffectManagerTest, LifeTimesEndClonesOnTime) {
    Template("Burst", 2.5f);
    Template("Flash", 0.0f);
    // A Ref turns false once its object is destroyed, so the test can ask about a clone that may
    // be gone; a raw pointer would dangle.
    Ref<GameObject> burst = manager->Play("Burst");
    Ref<GameObject> flash = manager->Play("Flash");
    EXPECT_TRUE(flash);  // gone at the end of this frame
    Tick();
    EXPECT_FALSE(flash);
    // With the tick above this makes 149 frames, just short of the 150 that 2.5 s take; the two
    // ticks that follow carry the clone past its end.
    Tick(148);  // 2.48 s
    EXPECT_TRUE(burst);
    Tick(2);
    EXPECT_FALSE(burst);
}

TEST_F(EffectManagerTest, ClonesWithALifeTimeGoOnTimeWhenTheManagerIsSwitchedOffOrGoneFirst) {
    const struct {
        const char* what;
        std::function<void(EffectManager&)> endManager;
    } cases[] = {
        {"manager switched off", [](EffectManager& m) { m.gameObject().SetActive(false); }},
        {"manager behaviour off", [](EffectManager& m) { m.SetEnabled(false); }},
        {"manager destroyed", [](EffectManager& m) { Object::Destroy(&m.gameObject()); }},
    };
    // Each pass plays a 0.5 s clone, ends the manager in its own way one frame later, and expects
    // the clone to last as long as if the manager were still running.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first pass uses the fixture's manager; later ones find the pointer cleared and build
        // a new one.
        if (!manager) manager = GameObject::Create("EffectManager")->AddComponent<EffectManager>();
        manager->gameObject().SetActive(true);
        Template("Burst", 0.5f);
        Ref<GameObject> burst = manager->Play("Burst");
        Tick();
        const Ref<EffectManager> still(manager);  // taken while it lives: a case destroys it
        c.endManager(*manager);
        // 1 + 28 = 29 frames have passed, one short of the 30 that make 0.5 s.
        Tick(28);
        EXPECT_TRUE(burst);
        Tick();
        EXPECT_FALSE(burst) << "30 frames of 1/60 s";
        // A manager that was merely switched off is removed here, so that the next pass starts
        // with a new one whose list does not already hold "Burst".
        if (still) {
            Object::Destroy(&still->gameObject());
            Tick();
        }
        manager = nullptr;
    }
}

TEST_F(EffectManagerTest, RootEffectParentsClonesAtTheSameWorldPosition) {
    GameObject* root = GameObject::Create("Effects");
    root->transform().SetPosition({10, 0, 0});
    manager->SetRootEffect(&root->transform());
    Template("Confetti2D", -1.0f);
    GameObject* clone = manager->Play("Confetti2D", {1, 1, 1});
    EXPECT_EQ(clone->parent(), root);
    // The position given to Play is a world position: under a root at x = 10 the clone still
    // stands at x = 1, not at 11.
    EXPECT_TRUE(test::Near(clone->transform().position(), glm::vec3(1, 1, 1), 1e-4f));
}

TEST_F(EffectManagerTest, DuplicateNamesAddDeleteAndLookup) {
    EffectResource* first = Template("Fire", -1.0f);
    EffectResource* second = Template("Fire", 1.0f);  // refused: the name is taken
    EXPECT_THAT(log.Lines(),
                ::testing::ElementsAre("[EffectManager] 同名のリソースがEffectManagerに登録されています name:Fire"));
    ASSERT_EQ(manager->EffectResources().size(), 1u);
    EXPECT_EQ(manager->EffectResources()[0].Get(), first);
    EXPECT_TRUE(manager->IsExistResource("Fire"));
    EXPECT_FALSE(manager->IsExistResource("fire"));  // exact, case-sensitive
    manager->DeleteResource("Nope");
    manager->DeleteResource("Fire");
    EXPECT_FALSE(manager->IsExistResource("Fire"));
    (void)second;
}

// The list scene data gives is taken as it stands: two templates of one name.
TEST(EffectManagerSceneDataTest, ListWithTwoTemplatesOfOneNamePlaysTheFirstAndDeletesBoth) {
    // This is a plain TEST without the fixture, so it needs a world of its own, created before the
    // scene is read.
    test::TestWorld tw;
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    TavikLib::RegisterFrameworkComponents(registry);
    SceneReader(registry).ReadScene(R"({"objects": [{"name": "FX", "components": [{"type": "EffectManager",
        "fields": {"_EffectResources": [{"ref": "/FX/Spark"}, {"ref": "/FX/Spark2"}]}}],
        "children": [{"name": "Spark", "active": false, "children": [{"name": "A"}],
                      "components": [{"type": "EffectResource", "fields": {"_LifeTime": -1}}]},
                     {"name": "Spark2", "active": false,
                      "components": [{"type": "EffectResource", "fields": {"_LifeTime": 0.5}}]}]}]})",
                                    "Scenes/FX.scene");
    auto* fx = EffectManager::Instance();
    ASSERT_NE(fx, nullptr);
    // The data gives the two templates different names so that each reference path finds its own
    // object. The rename comes after the references are resolved and makes the names equal. Only
    // the first template has a child, which tells below which one was cloned.
    fx->gameObject().Find("Spark2")->SetName("Spark");
    GameObject* clone = fx->Play("Spark");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->childCount(), 1u);  // the first in list order
    fx->DeleteResource("Spark");
    // One delete removes every entry with the name, not just the one that Play picks.
    EXPECT_TRUE(fx->EffectResources().empty());
    EXPECT_TRUE(tw.log.Sink().Lines(LogLevel::Error).empty());
}

}  // namespace
