/*
 * Loads scenes and templates from JSON text and checks the objects, fields, references and
 * listeners they produce, along with the exact error lines for mistakes. Scene text is placed in
 * the files map and loaded by scene name, or handed straight to a SceneReader; templates are read
 * as detached objects and then cloned with Instantiate. References are bound after the objects
 * exist and before Awake runs, and much of the checking depends on that order. The later tests
 * cover the template resolver, its nesting limit and the listener rules of DataEvent.
 */
#include "DataFixture.h"

#include <glm/gtc/epsilon.hpp>

using namespace engine;
using namespace datatest;

namespace {

// Allows 1e-4 of absolute difference per component, because rotations pass through trigonometry
// and don't come back as exact values.
bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// Player refers to /Stage/Goal, which stands later in the text, so a reference can't be bound
// while its own object is being read. Player is also inactive, which lets the test check that
// binding doesn't depend on Awake. Goal gives its tint as three numbers and Player as a hex
// string, to cover both forms.
const char* kMainScene = R"({
  "objects": [
    {"name": "Controller", "tag": "GameController",
     "components": [{"type": "Target"}]},
    {"name": "Stage",
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "children": [
       {"name": "Player", "active": false,
        "components": [
          {"type": "Target"},
          {"type": "Holder", "fields": {
             "_Count": 7, "_Speed": 8.5, "_Flag": true, "_Label": "カップ", "_Mode": "Run", "_Small": 255,
             "_Offset": [0.5, -1, 2], "_Turn": [0, 90, 0], "_Tint": "#FF800040", "_Numbers": [3, 1, 2],
             "_Other": {"ref": "/Stage/Goal"},
             "_Target": {"ref": "/Controller", "component": "Target"},
             "_List": [{"ref": "/Stage"}, null, {"ref": "/Stage/Player"}],
             "_Prefab": {"asset": "Prefabs/Cup.prefab"},
             "_OnFire": [
               {"target": {"ref": "/Controller"}, "method": "Hit"},
               {"target": {"ref": "/Stage/Player", "component": "Target"}, "method": "Add", "argument": 5},
               {"target": {"ref": "/Controller"}, "method": "Say"}
             ]}}]},
       {"name": "Goal", "components": [{"type": "FastHolder", "enabled": false,
                                        "fields": {"_Boost": 2, "_Speed": 1, "_Tint": [0, 0.5, 1]}}]}
     ]}
  ]
})";

TEST_F(DataTest, SceneFileBuildsObjectsFieldsReferencesAndEvents) {
    // Must be registered before the load: an asset address for which no template is found is
    // reported as an error, and the test expects none.
    templates["Prefabs/Cup.prefab"] = GameObject::CreateDetached("Cup");
    files["Scenes/Main.scene"] = kMainScene;
    Scene scene = LoadScene("Main");
    ASSERT_TRUE(scene.IsLoaded());
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());

    GameObject* controller = Root(scene, "Controller");
    GameObject* stage = Root(scene, "Stage");
    ASSERT_TRUE(controller && stage);
    EXPECT_EQ(controller->tag(), "GameController");
    EXPECT_TRUE(Near(stage->transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(stage->transform().localEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(stage->transform().localScale(), {2, 2, 2}));

    GameObject* player = stage->Find("Player");
    GameObject* goal = stage->Find("Goal");
    ASSERT_TRUE(player && goal);
    EXPECT_FALSE(player->activeSelf());
    auto* h = player->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 7);
    EXPECT_FLOAT_EQ(h->speed, 8.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->label, "カップ");
    EXPECT_EQ(h->mode, Mode::Run);
    // 255 is the largest value accepted here; EachErrorGivesOneLineNamingFileObjectAndField shows
    // 256 being reported as out of range.
    EXPECT_EQ(h->small, 255);
    EXPECT_TRUE(Near(h->offset, {0.5f, -1, 2}));
    EXPECT_TRUE(Near(h->turn * glm::vec3(0, 0, 1), {1, 0, 0}));  // a quarter turn about +Y
    // The hex digits are red, green, blue, alpha: FF is 255 and gives 1, 80 is 128, 00 is 0 and 40
    // is 64, each divided by 255.
    EXPECT_EQ(h->tint, (Color{1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}));
    EXPECT_EQ(h->numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(h->other.Get(), goal);
    EXPECT_EQ(h->target.Get(), controller->GetComponent<Target>());
    // A null in the list is a valid empty reference, not an error, and it keeps its slot, so the
    // third entry stays at index 2.
    ASSERT_EQ(h->list.size(), 3u);
    EXPECT_EQ(h->list[0].Get(), stage);
    EXPECT_EQ(h->list[1].Get(), nullptr);
    EXPECT_EQ(h->list[2].Get(), player);
    EXPECT_EQ(h->prefab.address, "Prefabs/Cup.prefab");
    EXPECT_EQ(h->prefab.Get(), templates["Prefabs/Cup.prefab"].get());

    auto* fast = goal->GetComponent<FastHolder>();
    ASSERT_NE(fast, nullptr);
    EXPECT_FALSE(fast->enabled());
    EXPECT_FLOAT_EQ(fast->boost, 2.0f);
    EXPECT_FLOAT_EQ(fast->speed, 1.0f);  // inherited field
    // With only three numbers given, alpha becomes 1.
    EXPECT_EQ(fast->tint, (Color{0, 0.5f, 1, 1}));

    // Awake ran after the whole file was built, on the active objects only.
    EXPECT_EQ(controller->GetComponent<Target>()->awakes, 1);
    // countAtAwake is -1 until Awake runs. Goal's component is disabled but its object is active,
    // so it did wake and saw a count of 0; Player is inactive, so its Holder still has -1.
    EXPECT_EQ(fast->countAtAwake, 0);
    EXPECT_EQ(h->countAtAwake, -1);
    EXPECT_EQ(player->GetComponent<Target>()->awakes, 0);

    // Listeners: fixed argument, and the Invoke argument for those without one.
    h->onFire.Invoke(std::string("hi"));
    auto* ct = controller->GetComponent<Target>();
    EXPECT_EQ(ct->hits, 1);
    EXPECT_EQ(ct->said, "hi");
    EXPECT_EQ(player->GetComponent<Target>()->lastInt, 5);
}

// One mistake per file; each gives exactly this one line and everything else still loads.
TEST_F(DataTest, EachErrorGivesOneLineNamingFileObjectAndField) {
    struct Case {
        const char* holderFields;  // inserted into the Holder of /Stage/Player
        const char* line;
    };
    // Indexes in the field names count from 0, and members of nested values are joined with a dot,
    // as in '_Waves[1].count'. The _Target cases separate three failures: no component of the
    // field's type on the object, a named component that exists but has the wrong type, and a
    // named component that isn't there. 3000000000 fails because the largest 32-bit signed integer
    // is 2147483647.
    const Case cases[] = {
        {R"("_Speed": "fast")",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Speed': expected a number, got a string"},
        {R"("_Sped": 1)", "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Sped': unknown field"},
        {R"("_Count": 3000000000)",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Count': integer out of range"},
        {R"("_Count": 1.5)",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Count': expected an integer, got a "
         "number"},
        {R"("_Small": 256)",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Small': integer out of range"},
        {R"("_Speed": 1e300)",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Speed': number out of range"},
        {R"("_Mode": "Fly")",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Mode': unknown value 'Fly' (one of: "
         "Idle, Run, Jump)"},
        {R"("_Offset": [1, 2])",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Offset': expected an array of 3 numbers, "
         "got an array"},
        {R"("_Tint": "#12345")",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Tint': expected a colour \"#RRGGBB\" or "
         "\"#RRGGBBAA\", got '#12345'"},
        {R"("_Numbers": [1, "x", 3])",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Numbers[1]': expected an integer, got a "
         "string"},
        {R"("_Other": {"ref": "/Stage/Nobody"})",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Other': path '/Stage/Nobody' leads "
         "nowhere"},
        {R"("_Other": {"ref": "Stage"})",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Other': a reference path starts with "
         "'/', got 'Stage'"},
        {R"("_Target": {"ref": "/Stage"})",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Target': path '/Stage': 'Stage' has no "
         "Target component"},
        {R"("_Target": {"ref": "/Stage/Player", "component": "Holder"})",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Target': path '/Stage/Player': "
         "component 'Holder' is not a Target"},
        {R"("_Target": {"ref": "/Controller", "component": "Holder"})",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Target': path '/Controller': "
         "'Controller' has no Holder component"},
        {R"("_List": [{"ref": "/Stage"}, {"ref": "/Gone"}])",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._List[1]': path '/Gone' leads nowhere"},
        {R"("_Prefab": {"asset": "Prefabs/None.prefab"})",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Prefab': no template at "
         "'Prefabs/None.prefab'"},
        {R"("_OnFire": [{"target": {"ref": "/Controller"}, "method": "Explode"}])",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._OnFire[0]': path '/Controller': "
         "'Controller' has no behaviour with method 'Explode'"},
        {R"("_Wave": {"time": 1, "colour": 2})",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Wave.colour': unknown key"},
        {R"("_Waves": [{"time": 1}, {"count": 1.5}])",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Waves[1].count': expected an integer, "
         "got a number"},
        {R"("_Waves": [{"spawnAt": {"ref": "/Nope"}}])",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._Waves[0].spawnAt': path '/Nope' leads "
         "nowhere"},
        {R"("_OnFire": [{"target": {"ref": "/Controller"}}])",
         "[SceneData] Scenes/E.scene: object '/Stage/Player', field 'Holder._OnFire[0]': a listener needs a "
         "\"method\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holderFields);
        const std::string name = "E";
        // The faulty field is put between _Label and _Flag, and the object After follows its
        // owner, so the checks below would notice a reader that gave up on the component or on the
        // rest of the file. The surrounding text supplies the commas, so an entry in the table
        // must not end in one.
        files["Scenes/E.scene"] = std::string(R"({"objects": [
            {"name": "Controller", "components": [{"type": "Target"}]},
            {"name": "Stage", "children": [
              {"name": "Player", "components": [{"type": "Holder", "fields": {"_Label": "kept", )") +
                                  c.holderFields + R"(, "_Flag": true}}]},
              {"name": "After", "components": [{"type": "Holder", "fields": {"_Count": 9}}]}]}]})";
        // Drops what the previous round logged, its unloading included, so that the comparison
        // sees this load alone.
        log.Clear();
        Scene s = LoadScene(name);
        EXPECT_EQ(Errors(), std::vector<std::string>{c.line});
        GameObject* stage = Root(s, "Stage");
        ASSERT_NE(stage, nullptr);
        auto* h = stage->Find("Player")->GetComponent<Holder>();
        EXPECT_EQ(h->label, "kept");
        EXPECT_TRUE(h->flag);
        EXPECT_EQ(stage->Find("After")->GetComponent<Holder>()->count, 9);
        // The next round loads a scene under the same name, so this one is unloaded first and two
        // ticks run before the loop goes on.
        world.UnloadScene(name);
        Tick(2);
    }
}

TEST_F(DataTest, ObjectAndComponentLevelErrorsSkipOnlyTheirPart) {
    files["Scenes/E.scene"] = R"({"objects": [
        {"name": "A", "colour": "red", "active": "yes",
         "transform": {"position": [1, 2, 3], "rotation": [0, 0, 0, 1], "skew": [0, 0, 0]},
         "components": [{"type": "Spinner", "fields": {"_Speed": 3}}, {"type": "Holder", "fields": {"_Count": 4}},
                        {"type": "Transform"}, {"fields": {}}, {"type": "Target", "extra": 1}],
         "children": [{"name": "B"}, 5]}]})";
    LoadScene("E");
    const std::string p = "[SceneData] Scenes/E.scene: object '/A', field ";
    // The lines follow the sorted keys of the object, active, colour, components, transform,
    // except that children come last although the word sorts before colour: the object's own data
    // is reported before its children. components[1] has no line because it is correct, and it
    // keeps its index among the faulty ones.
    const std::vector<std::string> expected = {
        p + "'active': expected a boolean, got a string",
        p + "'colour': unknown key",
        p + "'components[0]': unknown component type 'Spinner'",
        p + "'components[2]': component type 'Transform' cannot be created from scene data",
        p + "'components[3]': a component needs a \"type\" string",
        p + "'components[4].extra': unknown key",
        p + "'transform.rotation': expected an array of 3 numbers, got an array",
        p + "'transform.skew': unknown key",
        p + "'children[1]': expected an object, got an integer",
    };
    EXPECT_EQ(Errors(), expected);
    GameObject* a = Root(world.GetSceneByName("E"), "A");
    ASSERT_NE(a, nullptr);
    // The refused "yes" leaves the object active, as it is when no value is given.
    EXPECT_TRUE(a->activeSelf());
    // The four-number rotation is refused on its own; the position beside it is still applied.
    EXPECT_TRUE(Near(a->transform().localPosition(), {1, 2, 3}));
    EXPECT_EQ(a->GetComponent<Holder>()->count, 4);
    // An unknown key next to "type" is reported but doesn't stop the component from being created.
    EXPECT_NE(a->GetComponent<Target>(), nullptr);
    EXPECT_NE(a->Find("B"), nullptr);
}

TEST_F(DataTest, BrokenOrMissingSceneFiles) {
    // The object A is complete in this text, but the text ends after it, at byte 26. Nothing is
    // built because the whole text has to parse first; the scene itself still counts as loaded,
    // with no roots.
    files["Scenes/Broken.scene"] = R"({"objects": [{"name": "A"})";
    Scene s = LoadScene("Broken");
    EXPECT_TRUE(s.IsLoaded());
    EXPECT_TRUE(s.RootObjects().empty());
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "[SceneData] Scenes/Broken.scene: not valid JSON: the text ends early, at byte 26"});
    log.Clear();
    // No file: the world reports that there is no such scene.
    LoadScene("Missing");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("Scene 'Missing' couldn't be loaded"), std::string::npos);
}

// A template text is one object and not a list under "objects", and its reference paths start at
// that object's own name, /Cup. References appear in a plain field, a list, a listener, a nested
// value and a list of nested values, so that cloning has to deal with all five places.
const char* kCupTemplate = R"({
  "name": "Cup",
  "components": [{"type": "Target"},
                 {"type": "Holder", "fields": {
                    "_Speed": 3, "_Other": {"ref": "/Cup/Lid"}, "_Target": {"ref": "/Cup"},
                    "_List": [{"ref": "/Cup"}, {"ref": "/Cup/Lid/Knob"}],
                    "_OnFire": [{"target": {"ref": "/Cup"}, "method": "Hit"}],
                    "_Wave": {"time": 0.5, "spawnAt": {"ref": "/Cup/Lid"}},
                    "_Waves": [{"count": 2, "spawnAt": {"ref": "/Cup/Lid/Knob"}}, {"count": 3}]}}],
  "children": [{"name": "Lid", "transform": {"position": [0, 1, 0]}, "children": [{"name": "Knob"}]}]
})";

TEST_F(DataTest, TemplatesLoadDetachedAndInstantiateRemapsReferences) {
    SceneReader reader(registry);
    SceneReadResult result;
    // The caller owns the detached tree through the unique_ptr. The three objects counted are Cup,
    // Lid and Knob.
    std::unique_ptr<GameObject> cup = reader.ReadTemplate(kCupTemplate, "Prefabs/Cup.prefab", &result);
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(result.errors, 0u);
    EXPECT_EQ(result.objects, 3u);
    EXPECT_FALSE(cup->IsLive());
    EXPECT_FALSE(cup->scene().IsValid());
    auto* th = cup->GetComponent<Holder>();
    EXPECT_EQ(th->other.Get(), cup->Find("Lid"));
    EXPECT_EQ(cup->GetComponent<Target>()->awakes, 0);  // templates never wake

    // Two clones are made so that a reference left pointing at the template, or at the other
    // clone, shows up as a wrong pointer. Each clone must refer to its own Lid, Knob and Target.
    GameObject* a = GameObject::Instantiate(*cup);
    GameObject* b = GameObject::Instantiate(*cup);
    for (GameObject* clone : {a, b}) {
        auto* h = clone->GetComponent<Holder>();
        ASSERT_NE(h, nullptr);
        EXPECT_FLOAT_EQ(h->speed, 3.0f);
        EXPECT_EQ(h->other.Get(), clone->Find("Lid"));
        EXPECT_EQ(h->target.Get(), clone->GetComponent<Target>());
        ASSERT_EQ(h->list.size(), 2u);
        EXPECT_EQ(h->list[0].Get(), clone);
        EXPECT_EQ(h->list[1].Get(), clone->Find("Lid/Knob"));
        ASSERT_EQ(h->onFire.listeners().size(), 1u);
        EXPECT_EQ(h->onFire.listeners()[0].target.Get(), clone->GetComponent<Target>());
        // Clones are live and wake once, while the template they come from has not woken at all.
        EXPECT_EQ(clone->GetComponent<Target>()->awakes, 1);
        EXPECT_FLOAT_EQ(h->wave.time, 0.5f);
        EXPECT_EQ(h->wave.spawnAt.Get(), clone->Find("Lid"));
        ASSERT_EQ(h->waves.size(), 2u);
        EXPECT_EQ(h->waves[0].count, 2);
        EXPECT_EQ(h->waves[0].spawnAt.Get(), clone->Find("Lid/Knob"));
        EXPECT_EQ(h->waves[1].count, 3);
    }
    // Invoking the event of one clone must raise the hit count of that clone alone. A listener
    // still bound to the template would count there, and a shared one would count on b.
    a->GetComponent<Holder>()->onFire.Invoke();
    EXPECT_EQ(a->GetComponent<Target>()->hits, 1);
    EXPECT_EQ(b->GetComponent<Target>()->hits, 0);
    EXPECT_EQ(cup->GetComponent<Target>()->hits, 0);
    EXPECT_EQ(th->other.Get(), cup->Find("Lid"));  // the template is untouched
}

// Each registry keeps its own clone table: a second registry that describes Holder without its
// reference fields (a tool's, say) must not change how this world clones.
TEST_F(DataTest, ASecondRegistryDoesNotChangeHowThisWorldClones) {
    std::unique_ptr<GameObject> cup = SceneReader(registry).ReadTemplate(kCupTemplate, "Prefabs/Cup.prefab");
    ASSERT_NE(cup, nullptr);
    // Created after the template is read and before it is cloned, so if registries shared one
    // table, the shorter description of Holder would already be in place when Instantiate runs.
    ComponentRegistry other;
    other.Add<Holder>("Holder").Field("_Speed", &Holder::speed);
    other.Add<Target>("Target").NoCreate();

    GameObject* clone = GameObject::Instantiate(*cup);
    auto* h = clone->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->other.Get(), clone->Find("Lid"));
    EXPECT_EQ(h->onFire.listeners()[0].target.Get(), clone->GetComponent<Target>());

    // A world given no table clones only the types that copy themselves, with one line each.
    world.SetCloneTable(nullptr);
    GameObject* bare = GameObject::Instantiate(*cup);
    EXPECT_EQ(bare->GetComponent<Holder>(), nullptr);
    EXPECT_NE(bare->Find("Lid"), nullptr);
}

TEST_F(DataTest, InstantiateKeepsReferencesThatPointOutsideTheClone) {
    SceneReader reader(registry);
    // _OnFire is given here as a single object instead of an array; it is accepted as a list of
    // one listener, which is why listeners()[0] can be read below.
    reader.ReadScene(R"({"objects": [{"name": "World", "components": [{"type": "Target"}]},
        {"name": "Unit", "components": [{"type": "Holder", "fields": {
           "_Other": {"ref": "/World"}, "_Target": {"ref": "/World"},
           "_OnFire": {"target": {"ref": "/World"}, "method": "Hit"}}}]}]})",
                     "inline");
    ASSERT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
    Scene active = world.ActiveScene();
    GameObject* worldObj = Root(active, "World");
    GameObject* unit = Root(active, "Unit");
    GameObject* copy = GameObject::Instantiate(*unit);
    auto* h = copy->GetComponent<Holder>();
    // World is not part of the cloned tree, so the copy keeps the same pointers as the original.
    // Only references into the tree being cloned are moved over to the copy.
    EXPECT_EQ(h->other.Get(), worldObj);
    EXPECT_EQ(h->target.Get(), worldObj->GetComponent<Target>());
    EXPECT_EQ(h->onFire.listeners()[0].target.Get(), worldObj->GetComponent<Target>());
}

TEST_F(DataTest, ReadSceneOutsideASceneLoadWakesObjectsOnlyWhenBound) {
    SceneReader reader(registry);
    // A refers to B, which comes later in the text. A wakes with its count of 4 and with the
    // reference set, so waking has to wait until all objects are built and bound.
    reader.ReadScene(R"({"objects": [
        {"name": "A", "components": [{"type": "Holder", "fields": {"_Count": 4, "_Other": {"ref": "/B"}}}]},
        {"name": "B", "active": false, "components": [{"type": "Holder", "fields": {"_Count": 5}}]}]})",
                     "inline");
    GameObject* a = Root(world.ActiveScene(), "A");
    GameObject* b = Root(world.ActiveScene(), "B");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->IsLive());
    EXPECT_EQ(a->GetComponent<Holder>()->countAtAwake, 4);
    EXPECT_TRUE(a->GetComponent<Holder>()->otherAtAwake);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(b->GetComponent<Holder>()->countAtAwake, -1);  // not awake while inactive
    // Activation triggers the delayed Awake, which then sees the value 5 read from the text
    // earlier.
    b->SetActive(true);
    EXPECT_EQ(b->GetComponent<Holder>()->countAtAwake, 5);
}

TEST_F(DataTest, TemplateReferencesResolveThroughTheResolver) {
    templates["Prefabs/Cup.prefab"] = SceneReader(registry).ReadTemplate(kCupTemplate, "Prefabs/Cup.prefab");
    // The resolver turns an address into a plain pointer and returns null for an unknown one. The
    // templates map keeps ownership, so an entry must stay in the map as long as a prefab field
    // points to it.
    SceneReader reader(registry, [this](const std::string& address) -> GameObject* {
        auto it = templates.find(address);
        return it == templates.end() ? nullptr : it->second.get();
    });
    auto tray = reader.ReadTemplate(R"({"name": "Tray", "components": [{"type": "Holder",
        "fields": {"_Prefab": {"asset": "Prefabs/Cup.prefab"}}}]})",
                                    "Prefabs/Tray.prefab");
    ASSERT_NE(tray, nullptr);
    auto* h = tray->GetComponent<Holder>();
    ASSERT_EQ(h->prefab.Get(), templates["Prefabs/Cup.prefab"].get());
    GameObject* cup = GameObject::Instantiate(*h->prefab.Get());
    EXPECT_EQ(cup->name(), "Cup");
    // Without a resolver the address is kept and nothing is reported.
    auto loose = SceneReader(registry).ReadTemplate(
        R"({"components": [{"type": "Holder", "fields": {"_Prefab": {"asset": "X.prefab"}}}]})", "t");
    EXPECT_EQ(loose->GetComponent<Holder>()->prefab.address, "X.prefab");
    // A reader without a resolver can't look anything up, so the field holds an address but no
    // object and tests as false. That differs from a resolver that finds nothing, which is an
    // error in the scene tests.
    EXPECT_FALSE(loose->GetComponent<Holder>()->prefab);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(DataTest, TemplateThatNamesItselfStopsAtTheNestingLimit) {
    // A resolver that reads templates on demand; the template names itself.
    const std::string text = R"({"name": "Loop", "components": [{"type": "Holder",
        "fields": {"_Prefab": {"asset": "Loop.prefab"}}}]})";
    std::vector<std::unique_ptr<GameObject>> loaded;
    // The resolver has to call the reader it is passed to, which doesn't exist yet when the lambda
    // is written. The pointer closes that circle and must be set before the first read.
    SceneReader* self = nullptr;
    SceneReader reader(registry, [&](const std::string&) -> GameObject* {
        // The nested read runs to its end before push_back stores the result, so the innermost
        // template is stored first and back() is the one that this call has just read. Growing the
        // vector moves the unique_ptrs but not the objects they own.
        loaded.push_back(self->ReadTemplate(text, "Loop.prefab"));
        return loaded.back().get();
    });
    self = &reader;
    auto root = reader.ReadTemplate(text, "Loop.prefab");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("templates nested deeper than 16 levels"), std::string::npos);
    EXPECT_EQ(loaded.size(), 16u);
}

TEST_F(DataTest, DataEventCodeListeners) {
    auto go = GameObject::Create("E");
    auto* t = go->AddComponent<Target>();
    DataEvent e;
    // The 2 is a fixed argument, so Invoke(7) below still gives the target 2, while the listener
    // added in code receives the 7.
    e.AddPersistentListener(t, "Add", 2);
    std::vector<std::string> order;
    const auto first = e.AddListener([&] { order.push_back("first"); });
    e.AddListener([&](const MethodArg& a) {
        order.push_back("second:" + std::to_string(std::get<int>(a)));
        // Added during the call: runs from the next call on.
        e.AddListener([&] { order.push_back("late"); });
    });
    e.Invoke(7);
    EXPECT_EQ(t->lastInt, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second:7"}));
    // AddListener returns a handle for removal; removing with the same handle a second time
    // returns false and has no other effect.
    EXPECT_TRUE(e.RemoveListener(first));
    EXPECT_FALSE(e.RemoveListener(first));

    // A copy keeps the scene-data listeners only.
    DataEvent copy = e;
    EXPECT_EQ(copy.listeners().size(), 1u);
    EXPECT_EQ(copy.codeListenerCount(), 0u);

    // A destroyed target is skipped without a word.
    Object::Destroy(go);
    Tick();
    order.clear();
    e.Invoke(1);
    // "first" was removed above. "late" was added during the first Invoke and runs now; this call
    // adds another one, which doesn't run yet, so "late" appears once.
    EXPECT_EQ(order, (std::vector<std::string>{"second:1", "late"}));
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
