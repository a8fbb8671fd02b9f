/*
 * Loads scenes and object templates from JSON files and checks the objects that come out. The
 * fixture registers the component types, writes a small asset tree and connects the loaders to the
 * world; each test then starts a load, ticks once and inspects the result or the log. Template
 * references inside the files are followed during the load, including one that points back at its
 * own file.
 */
#include "engine/assets/Assets.h"
#include "engine/assets/SceneAssets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Carries one template reference and one number, so the tests can see both kinds of field filled
// from a file. It asks for no frame hooks.
class Spawner : public Behaviour {
public:
    Spawner() : Behaviour(FrameHooks::None) {}
    TemplateRef prefab;
    int count = 0;
};

class SceneAssetsTest : public test::WorldTest {
protected:
    void SetUp() override {
        RegisterEngineComponents(registry);
        // Ties the names used in the JSON to the members; the type string must match the 'type'
        // entries in the files below.
        registry.Add<Spawner>("Spawner").Field("_Prefab", &Spawner::prefab).Field("_Count", &Spawner::count);
        folder.Write("Scenes/Main.scene", R"({"objects": [
            {"name": "Stage", "children": [{"name": "Player"}]},
            {"name": "Spawner", "components": [{"type": "Spawner",
                "fields": {"_Prefab": {"asset": "Prefabs/Cup.prefab"}, "_Count": 3}}]}]})");
        folder.Write("Prefabs/Cup.prefab", R"({"name": "Cup", "children": [{"name": "Lid"}]})");
        // Refers to its own address, so following the reference without a check would never end.
        folder.Write("Prefabs/Loop.prefab", R"({"name": "Loop", "components": [{"type": "Spawner",
            "fields": {"_Prefab": {"asset": "Prefabs/Loop.prefab"}}}]})");
        folder.Write("Map/Map_0.prefab", R"({"name": "Map_0", "transform": {"position": [0, 0, 5]},
            "components": [{"type": "Spawner", "fields": {"_Prefab": {"asset": "Prefabs/Cup.prefab"}}}]})");
        // Cut off after the key, so it isn't valid JSON.
        folder.Write("Map/Broken.prefab", R"({"name": )");
        Assets::SetRoot(folder.path());
        InstallSceneAssets(world, registry);
    }
    ComponentRegistry registry;
    test::TempFolder folder;
};

TEST_F(SceneAssetsTest, SceneLoadsByNameFromItsFile) {
    // The name 'Main' stands for Scenes/Main.scene under the asset root. The scene object is
    // returned at once and becomes loaded during a tick.
    Scene main = Scenes::LoadAdditive("Main");
    EXPECT_FALSE(main.IsLoaded());
    Tick(1);
    ASSERT_TRUE(main.IsLoaded());
    auto roots = main.RootObjects();
    // Stops the test before the indexing below if the count is wrong. The roots are expected in
    // file order: Stage, then Spawner.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_NE(roots[0]->Find("Player"), nullptr);
    auto* spawner = roots[1]->GetComponent<Spawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->count, 3);
    ASSERT_TRUE(spawner->prefab);
    EXPECT_EQ(spawner->prefab.Get()->name(), "Cup");
    EXPECT_NE(spawner->prefab.Get()->Find("Lid"), nullptr);
    // The template holds real objects with children, but they aren't live; a copy made by
    // Instantiate is.
    EXPECT_FALSE(spawner->prefab.Get()->IsLive());
    EXPECT_THAT(log.Lines(), ElementsAre());

    Scenes::LoadAdditive("Missing");
    Tick(1);
    EXPECT_THAT(log.Lines(), ElementsAre("Scene 'Missing' couldn't be loaded: Scenes/Missing.scene: no such file in " +
                                         folder.path().string()));
    EXPECT_TRUE(Scenes::GetByName("Missing").HasFailed());
    // A failed load marks its own scene and leaves the loaded one alone.
    EXPECT_FALSE(roots[0]->scene().HasFailed());
}

TEST_F(SceneAssetsTest, TemplatesLoadByAddressAndInstantiate) {
    auto map = Assets::LoadAsync<GameObject>("Map/Map_0.prefab");
    EXPECT_FALSE(map.IsDone());
    Tick(1);
    ASSERT_EQ(map.Status(), AssetStatus::Succeeded);
    GameObject* root = GameObject::Create("RootStage");
    GameObject* instance = GameObject::Instantiate(*map.Result(), root);
    EXPECT_EQ(instance->parent(), root);
    // The position comes from the template and stays local to the new parent.
    EXPECT_EQ(instance->transform().localPosition(), glm::vec3(0, 0, 5));
    EXPECT_TRUE(instance->IsLive());
    // The nested template reference resolved while reading the map.
    auto* spawner = instance->GetComponent<Spawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_TRUE(spawner->prefab);
    EXPECT_EQ(spawner->prefab.Get()->name(), "Cup");
    EXPECT_THAT(log.Lines(), ElementsAre());
}

TEST_F(SceneAssetsTest, BrokenAndSelfReferringTemplatesFail) {
    auto broken = Assets::LoadAsync<GameObject>("Map/Broken.prefab");
    Tick(1);
    EXPECT_EQ(broken.Status(), AssetStatus::Failed);
    // The reader's line says what is wrong in the file; the loader's line that the load failed.
    auto lines = log.Lines();
    // The size is asserted first because the lines are then read by index.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr("Map/Broken.prefab"));
    EXPECT_EQ(lines[1], "[AssetLoader] Asset 'Map/Broken.prefab' couldn't be loaded: the file holds no usable object");

    log.Clear();
    auto loop = Assets::LoadAsync<GameObject>("Prefabs/Loop.prefab");
    Tick(1);
    // A self-reference costs the template one field and not the whole load. The loader reports the
    // cycle, then the scene reader names the object and field left null.
    ASSERT_EQ(loop.Status(), AssetStatus::Succeeded);  // the reference is left unresolved
    EXPECT_EQ(loop.Result()->GetComponent<Spawner>()->prefab.Get(), nullptr);
    EXPECT_THAT(log.Lines(),
                ElementsAre("[AssetLoader] Template 'Prefabs/Loop.prefab' refers to itself: the reference is left out",
                            "[SceneData] Prefabs/Loop.prefab: object '/Loop', field 'Spawner._Prefab': no template at "
                            "'Prefabs/Loop.prefab'"));
}

}  // namespace
