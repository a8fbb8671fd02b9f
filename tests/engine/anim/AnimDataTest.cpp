/*
 * Checks how animation data written as JSON becomes live components. The fixture writes three
 * controller files into a temporary asset folder and registers the component types; the tests then
 * take the same files along three routes: a scene loaded into the world, a prefab template that is
 * read and cloned, and a direct asset load. A template holds plain values and references, and its
 * animator gets a controller only once a clone wakes. Bad input is judged by the exact log lines,
 * so both the wording of a message and the order of reporting are part of what is checked.
 */
#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/anim/DollyCart.h"
#include "engine/anim/SmoothPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Methods.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneReader.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Fires the goal trigger in Start and notes the animation events it takes.
class GoalFan : public Behaviour {
public:
    // Notes the frame and sets the trigger in the same call, so the distance from startFrame to
    // the first entry of cheers measures the transition and the clip time together, with no idle
    // frame between.
    void Start() override {
        startFrame = Time::frameCount();
        GetComponent<Animator>()->SetTrigger("goal");
    }
    // Found through the name "Cheer" that SetUp registers; n receives the event's intParameter, 7
    // in the goal controller.
    void Cheer(int n) { cheers.push_back({Time::frameCount(), n}); }
    // Frame and argument of each call, in the order of arrival.
    std::vector<std::pair<uint64_t, int>> cheers;
    uint64_t startFrame = 0;
};

// No default state is named, and the animator starts in Idle, the first one listed. The condition
// gives no mode; for a trigger that means it holds once the trigger is set. Cheer does not loop,
// so its event can be crossed only once per entry.
constexpr const char* kGoalController = R"({
    "parameters": [{"name": "goal", "type": "trigger"}],
    "clips": [{"name": "Idle", "length": 1},
              {"name": "Cheer", "length": 0.5, "events": [{"time": 0.25, "function": "Cheer", "intParameter": 7}]}],
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Cheer", "clip": "Cheer", "loop": false}],
    "transitions": [{"from": "Idle", "to": "Cheer", "conditions": [{"parameter": "goal"}]}]})";

// Valid JSON with a wrong reference: the state asks for clip "Walk" while only "Idle" is declared.
// The template test and the asset test both expect the same reason for it, behind different
// prefixes.
constexpr const char* kBrokenController = R"({"clips": [{"name": "Idle", "length": 1}],
    "states": [{"name": "Idle", "clip": "Walk"}]})";

class AnimDataTest : public test::WorldTest {
protected:
    void SetUp() override {
        // SetUp runs before each test, but the method table outlives the fixture, so a static
        // initialiser registers the handler once per process. The bool exists only to give that
        // initialiser something to set.
        static const bool methods = [] {
            Methods::Register<GoalFan>("Cheer", &GoalFan::Cheer);
            return true;
        }();
        (void)methods;
        // The registry is a member of the fixture and starts empty for each test, so unlike the
        // method above the component types have to be added every time.
        RegisterEngineComponents(registry);
        RegisterAnimComponents(registry);
        registry.Add<GoalFan>("GoalFan");
        folder.Write("Anim/Goal.controller", kGoalController);
        folder.Write("Anim/Broken.controller", kBrokenController);
        // Cut off after the opening bracket, which makes the text 12 bytes long; the expected
        // messages name that position.
        folder.Write("Anim/NotJson.controller", "{\"states\": [");
        Assets::SetRoot(folder.path());
    }

    ComponentRegistry registry;
    test::TempFolder folder;
};

// Follows the whole route from a scene file to a delivered event: the scene's animator takes its
// controller by address, GoalFan sets the trigger, and the clip's event comes back to GoalFan as a
// call.
TEST_F(AnimDataTest, SceneAnimatorPlaysItsCatalogueControllerAndDeliversEvents) {
    InstallSceneAssets(world, registry);
    folder.Write("Scenes/Goal.scene", R"({"objects": [{"name": "Goal", "components": [
        {"type": "Animator", "fields": {"controller": "Anim/Goal.controller", "speed": 2}},
        {"type": "GoalFan"}]}]})");
    Scene scene = Scenes::LoadAdditive("Goal");
    Tick();
    ASSERT_TRUE(scene.IsLoaded());
    GameObject* goal = scene.RootObjects().at(0);
    auto* animator = goal->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->controller(), nullptr) << "taken on waking, before any Start";
    EXPECT_EQ(animator->speed, 2.0f);
    EXPECT_EQ(animator->controller()->FindState("Cheer"), 1);

    // The trigger set in Start leads to Cheer in that frame's animation step; at speed 2 the
    // event at 0.25 s is crossed by the eighth step, 7 frames after Start (15 at speed 1).
    auto* fan = goal->GetComponent<GoalFan>();
    // An ASSERT, because the next lines read cheers[0]. The limit of 30 frames leaves ample room
    // for the expected 7 while still ending a run in which the event never comes.
    ASSERT_TRUE(tw.TickUntil([&] { return !fan->cheers.empty(); }, 30));
    EXPECT_EQ(fan->cheers[0].second, 7);
    EXPECT_EQ(fan->cheers[0].first - fan->startFrame, 7u);
    // At speed 2 these 30 frames are 1 s of clip time, twice the length of Cheer, so a clip that
    // looped would have fired again.
    Tick(30);
    EXPECT_EQ(fan->cheers.size(), 1u) << "a non-looping state fires its event once";
    EXPECT_TRUE(animator->IsInState("Cheer"));
    EXPECT_THAT(log.Lines(), ElementsAre());
}

// Every value in the text is chosen to show up if it is lost on the way, first in the template and
// then in each clone, which must point at its own parts and not back into the template.
TEST_F(AnimDataTest, TemplateValuesAndClonesKeepThem) {
    const char* text = R"({"name": "Rail", "components": [
          {"type": "Animator", "enabled": false, "fields": {"controller": "Anim/Goal.controller", "speed": 0.5}}],
        "children": [
          {"name": "Track", "components": [{"type": "SmoothPath", "fields": {
              "waypoints": [[0, 0, 0], [0, 0, 10], [5, 0, 20]], "looped": true}}]},
          {"name": "Cart", "components": [{"type": "DollyCart", "fields": {
              "path": {"ref": "/Rail/Track"}, "speed": 3, "position": 0.25,
              "positionUnits": "Normalized", "turnWithPath": false}}]}]})";
    std::unique_ptr<GameObject> tmpl = SceneReader(registry).ReadTemplate(text, "Prefabs/Rail.prefab");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_THAT(log.Lines(), ElementsAre());

    const auto* path = tmpl->Find("Track")->GetComponent<SmoothPath>();
    EXPECT_EQ(path->waypoints(), (std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 10}, {5, 0, 20}}));
    EXPECT_TRUE(path->looped());
    const auto* cart = tmpl->Find("Cart")->GetComponent<DollyCart>();
    // The reference is an absolute path that starts with the template's root name, and it leads to
    // the SmoothPath component on that object, not to the object itself.
    EXPECT_EQ(cart->path.Get(), path);
    EXPECT_EQ(cart->speed, 3.0f);
    EXPECT_EQ(cart->position, 0.25f);
    EXPECT_EQ(cart->positionUnits, PositionUnits::Normalized);
    EXPECT_FALSE(cart->turnWithPath);
    EXPECT_EQ(tmpl->GetComponent<Animator>()->controller(), nullptr) << "a template never wakes";

    std::string error;
    // Asks for the controller by the address the template holds. The clones are compared by
    // pointer, so an equal but separate copy of the controller would fail.
    const auto shared = ReferencedAnimatorController("Anim/Goal.controller", error);
    // Two rounds, so that sharing is seen between clones and the second clone shows that making
    // the first left the template intact.
    for (int i = 0; i < 2; ++i) {
        GameObject* copy = GameObject::Instantiate(*tmpl);
        const auto* a = copy->GetComponent<Animator>();
        EXPECT_EQ(a->controller(), shared) << "every clone shares the one controller of the address";
        EXPECT_EQ(a->speed, 0.5f);
        // The clone has its controller although the component is switched off, so taking the
        // controller depends on waking and not on being enabled.
        EXPECT_FALSE(a->enabled());
        const auto* p = copy->Find("Track")->GetComponent<SmoothPath>();
        EXPECT_EQ(p->waypoints(), path->waypoints());
        EXPECT_TRUE(p->looped());
        const auto* c = copy->Find("Cart")->GetComponent<DollyCart>();
        EXPECT_EQ(c->path.Get(), p) << "the clone's cart runs on the clone's path";
        EXPECT_EQ(c->positionUnits, PositionUnits::Normalized);
        EXPECT_FALSE(c->turnWithPath);
    }
}

// One object carries a fault of nearly every kind next to good values. A bad field costs one log
// line and keeps its default, while the other fields and components still load.
TEST_F(AnimDataTest, BadValuesGetOneLineEachAndTheRestLoads) {
    const char* text = R"({"name": "Bad", "components": [
          {"type": "Animator", "fields": {"controller": "Anim/Broken.controller", "speed": 3}},
          {"type": "Animator", "fields": {"controller": "Anim/NotJson.controller"}},
          {"type": "Animator", "fields": {"controller": "../Secrets/key.controller"}},
          {"type": "Animator", "fields": {"controller": 5, "Speed": 2}},
          {"type": "SmoothPath", "fields": {"waypoints": [[0, 0, 0], [1, 2]], "looped": "yes"}},
          {"type": "DollyCart", "fields": {"path": {"ref": "/Nowhere"}, "positionUnits": "Meters", "speed": 4}}]})";
    std::unique_ptr<GameObject> tmpl = SceneReader(registry).ReadTemplate(text, "Prefabs/Bad.prefab");
    ASSERT_NE(tmpl, nullptr);
    // Name order puts capitals first, so "Speed" is reported before "controller". The cart's
    // "path" comes after "positionUnits" against that order, because references are resolved after
    // the plain values have been read.
    const std::string at = "[SceneData] Prefabs/Bad.prefab: object '/Bad', field ";
    // Keys of one "fields" object are read in name order.
    EXPECT_THAT(
        log.Lines(),
        ElementsAre(at + "'Animator.controller': controller 'Anim/Broken.controller': states[0].clip: no clip "
                         "named \"Walk\"",
                    at + "'Animator.controller': controller 'Anim/NotJson.controller': not valid JSON: the text ends "
                         "early, at byte 12",
                    at + "'Animator.controller': controller '../Secrets/key.controller': the path contains '..'",
                    at + "'Animator.Speed': unknown field",
                    at + "'Animator.controller': expected the asset address of a controller, got an integer",
                    at + "'SmoothPath.looped': expected a boolean, got a string",
                    at + "'SmoothPath.waypoints[1]': expected an array of 3 numbers, got an array",
                    at + "'DollyCart.positionUnits': unknown value 'Meters' (one of: PathUnits, Distance, "
                         "Normalized)",
                    at + "'DollyCart.path': path '/Nowhere' leads nowhere"));
    // All four animators exist although each had a bad controller field. GetComponent returns the
    // first of them, whose speed of 3 stood beside the broken controller.
    ASSERT_EQ(tmpl->GetComponents<Animator>().size(), 4u);
    EXPECT_EQ(tmpl->GetComponent<Animator>()->speed, 3.0f);
    const auto* copy = GameObject::Instantiate(*tmpl)->GetComponent<Animator>();
    EXPECT_EQ(copy->controller(), nullptr) << "woken without a controller";
    EXPECT_EQ(copy->speed, 3.0f);
    // The list keeps two entries: [1, 2] has too few numbers, so its slot holds a zero vector and
    // later waypoints would not shift down.
    EXPECT_EQ(tmpl->GetComponent<SmoothPath>()->waypoints(), (std::vector<glm::vec3>{{0, 0, 0}, {}}))
        << "the bad waypoint keeps its default";
    EXPECT_EQ(tmpl->GetComponent<DollyCart>()->speed, 4.0f);
    EXPECT_EQ(tmpl->GetComponent<DollyCart>()->path.Get(), nullptr);
}

// The same three files through the asset loader. A file that does not parse ends as a failed
// handle plus a log line, with the reason worded as in the template test but without the object
// and field in front.
TEST_F(AnimDataTest, ControllersLoadAsAssets) {
    RegisterAnimatorControllerAssetType();
    auto good = Assets::LoadAsync<AnimatorController>("Anim/Goal.controller");
    auto broken = Assets::LoadAsync<AnimatorController>("Anim/Broken.controller");
    auto notJson = Assets::LoadAsync<AnimatorController>("Anim/NotJson.controller");
    // One tick is enough for all three requests to finish; the log lines come in the order in
    // which the loads were asked for.
    Tick();
    ASSERT_EQ(good.Status(), AssetStatus::Succeeded);
    EXPECT_EQ(good.Result()->states().size(), 2u);
    EXPECT_EQ(good.Result()->FindParameter("goal"), 0);
    EXPECT_EQ(broken.Status(), AssetStatus::Failed);
    EXPECT_EQ(notJson.Status(), AssetStatus::Failed);
    EXPECT_THAT(log.Lines(), ElementsAre("[AssetLoader] Asset 'Anim/Broken.controller' couldn't be loaded: "
                                         "states[0].clip: no clip named \"Walk\"",
                                         "[AssetLoader] Asset 'Anim/NotJson.controller' couldn't be loaded: "
                                         "not valid JSON: the text ends early, at byte 12"));
}

}  // namespace
