/*
 * Loads and unloads scenes built by registered functions and checks when each step takes effect.
 * Loading and unloading are only requested by the call and carried out in the next tick, so tests
 * tick between asking and checking. Marker reports its Awake and OnDestroy to the fixture's list
 * through a global pointer, which gives the order of events across scenes.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "support/TestWorld.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string>* g_events = nullptr;

class Marker : public Behaviour {
public:
    std::string label;
    void Awake() override {
        // The label is read here, so it must have been set before Awake runs.
        if (g_events) g_events->push_back("Awake " + label + " in " + gameObject().scene().Name());
    }
    void OnDestroy() override {
        if (g_events) g_events->push_back("OnDestroy " + label);
    }
};

class SceneTest : public test::WorldTest {
protected:
    void SetUp() override {
        g_events = &events;
        Scenes::RegisterBuilder("Alpha", [](Scene) {
            GameObject* root = GameObject::Create("AlphaRoot");
            // AddComponent on an active object normally runs Awake at once, with the label still
            // empty. During a scene build Awake is held back until the builder has finished, so
            // the label set here is seen.
            root->AddComponent<Marker>()->label = "alpha";
            GameObject* child = root->CreateChild("Child");
            child->AddComponent<Marker>()->label = "alpha-child";
        });
        Scenes::RegisterBuilder("Beta",
                                [](Scene) { GameObject::Create("BetaRoot")->AddComponent<Marker>()->label = "beta"; });
    }
    // Cleared before the list is destroyed, so that Markers dying later with the world do not
    // write to it.
    void TearDown() override { g_events = nullptr; }
    std::vector<std::string> events;
};

TEST_F(SceneTest, LoadTakesAFrameAndAwakesAfterAllObjectsExist) {
    Scene alpha = Scenes::LoadAdditive("Alpha");
    // The handle can be used at once, but its objects do not exist until the tick.
    EXPECT_TRUE(alpha.IsValid());
    EXPECT_FALSE(alpha.IsLoaded());
    EXPECT_TRUE(events.empty());
    Tick();
    EXPECT_TRUE(alpha.IsLoaded());
    // Awake follows the hierarchy, parent before child.
    EXPECT_EQ(events, (std::vector<std::string>{"Awake alpha in Alpha", "Awake alpha-child in Alpha"}));
    EXPECT_EQ(Scenes::GetActive(), alpha) << "the first loaded scene becomes active";
    EXPECT_EQ(Scenes::GetByName("Alpha"), alpha);
    ASSERT_EQ(alpha.RootObjects().size(), 1u);
    EXPECT_EQ(alpha.RootObjects()[0]->name(), "AlphaRoot");
}

TEST_F(SceneTest, UnloadTakesAFrameAndDestroysTheScenesObjects) {
    Scenes::LoadAdditive("Alpha");
    Scenes::LoadAdditive("Beta");
    Tick();
    // Taken while the scene is loaded, as RootObjects is the way to reach the object. The Ref
    // turns empty on destruction, where a raw pointer could not be tested.
    Ref<GameObject> root(Scenes::GetByName("Alpha").RootObjects()[0]);
    ASSERT_TRUE(Scenes::Unload("Alpha"));
    EXPECT_TRUE(Scenes::GetByName("Alpha").IsValid()) << "still valid while unloading";
    EXPECT_FALSE(Scenes::GetByName("Alpha").IsLoaded());
    EXPECT_TRUE(root);
    Tick();
    EXPECT_FALSE(Scenes::GetByName("Alpha").IsValid());
    EXPECT_FALSE(root);
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnDestroy alpha-child"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnDestroy alpha"), 1);
    // Alpha was loaded first and so was active until it was unloaded.
    EXPECT_EQ(Scenes::GetActive().Name(), "Beta") << "the active scene moves to one still loaded";
}

TEST_F(SceneTest, NewObjectsGoToTheActiveScene) {
    Scenes::LoadAdditive("Alpha");
    Scenes::LoadAdditive("Beta");
    Tick();
    // Alpha is the active scene by default, so without this switch the new object would go there.
    ASSERT_TRUE(Scenes::SetActive(Scenes::GetByName("Beta")));
    GameObject* made = GameObject::Create("made");
    EXPECT_EQ(made->scene().Name(), "Beta");
    EXPECT_EQ(made->CreateChild("kid")->scene().Name(), "Beta");
}

TEST_F(SceneTest, UnknownNamesAreRefusedWithOneErrorLine) {
    EXPECT_FALSE(Scenes::LoadAdditive("Nowhere").IsValid());
    EXPECT_FALSE(Scenes::Unload("Nowhere"));
    // The exact list also shows that each refused call logs a single line.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Scene 'Nowhere' couldn't be loaded: no scene of that name is registered",
                                        "Scene 'Nowhere' couldn't be unloaded: it is not loaded"}));
}

TEST_F(SceneTest, FindActiveBehaviourLooksThroughLoadedScenesForActiveOnes) {
    Scenes::LoadAdditive("Alpha");
    Tick();
    // Alpha holds two Markers, and the one on the root is found first.
    EXPECT_EQ(Scenes::FindActiveBehaviour<Marker>()->label, "alpha");
    // Switching off the root makes the child inactive in the hierarchy too, so neither Marker
    // qualifies.
    Scenes::GetByName("Alpha").RootObjects()[0]->SetActive(false);
    EXPECT_EQ(Scenes::FindActiveBehaviour<Marker>(), nullptr);
}

TEST_F(SceneTest, StartupHookRunsBeforeTheFirstScenesBehaviours) {
    world.AddStartupHook([this] {
        events.push_back("hook");
        Scenes::LoadAdditive("Beta");  // like a boot that adds its persistent scene
    });
    // Requested before the tick, so Alpha loads in the first frame, while the request for Beta
    // made inside the hook has to wait for the second.
    Scenes::LoadAdditive("Alpha");
    Tick();
    EXPECT_EQ(events.front(), "hook");
    EXPECT_TRUE(Scenes::GetByName("Alpha").IsLoaded());
    EXPECT_FALSE(Scenes::GetByName("Beta").IsLoaded()) << "a load asked for in the frame waits a frame";
    Tick();
    EXPECT_TRUE(Scenes::GetByName("Beta").IsLoaded());
    // The hook runs for the first frame only, although two frames have passed.
    EXPECT_EQ(std::count(events.begin(), events.end(), "hook"), 1);
}

}  // namespace
