/*
 * Checks how scene objects that are declared as instances of a template get built, what they may
 * override and which error lines broken ones cause. The fixture parses the cup text into a
 * template and stores it in the map that the scene loader searches by address. A test then puts a
 * scene text into the other map, loads it and compares the copies with the template. The template
 * is shared by the instances, so the tests also check that an override or an added child does not
 * reach it.
 */
#include "DataFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <typeinfo>
#include <vector>

using namespace engine;
using namespace datatest;
using ::testing::ElementsAre;

namespace {

// A cup: its Holder names the lid inside the template and counts 1.
const char* kCup = R"({
  "name": "Cup", "tag": "Cap", "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
  "components": [{"type": "Holder", "fields": {"_Count": 1, "_Other": {"ref": "/Cup/Lid"}}}],
  "children": [{"name": "Lid", "components": [{"type": "Target"}, {"type": "Holder", "fields": {"_Speed": 3}}]}]
})";

class InstanceTest : public DataTest {
protected:
    InstanceTest() {
        // No template lookup is passed, since the cup text contains no instance of its own.
        SceneReader reader(registry);
        templates["Prefabs/Cup.prefab"] = reader.ReadTemplate(kCup, "Prefabs/Cup.prefab");
        // Only a view: the map owns the template, so this pointer is good while the entry stays.
        cup = templates["Prefabs/Cup.prefab"].get();
    }
    GameObject* cup = nullptr;
};

TEST_F(InstanceTest, InstancesCopyTheTemplateAndApplyTheirOwnNameTransformFieldsAndReferences) {
    // Player refers to the lid of Cup_2, which comes later in the text, so references can be
    // resolved only when the objects they name exist. An override without a path applies to the
    // root of the instance; the one with the path "Lid" applies to that child.
    files["Scenes/Map.scene"] = R"({"objects": [
      {"name": "Map", "children": [
        {"name": "Player", "components": [{"type": "Target"},
                                          {"type": "Holder", "fields": {"_Other": {"ref": "/Map/Cup_2/Lid"}}}]},
        {"instance": {"asset": "Prefabs/Cup.prefab"}},
        {"instance": {"asset": "Prefabs/Cup.prefab"}, "name": "Cup_2", "active": false,
         "transform": {"position": [1, 0, 24]},
         "overrides": [
           {"component": "Holder", "fields": {"_Count": 5, "_Target": {"ref": "/Map/Player", "component": "Target"}}},
           {"path": "Lid", "component": "Holder", "enabled": false, "fields": {"_Label": "lid"}}],
         "components": [{"type": "Target"}],
         "children": [{"name": "Corn"}]}
      ]},
      {"name": "Player2", "components": [{"type": "Target"}]}
    ]})";
    Scene scene = LoadScene("Map");
    ASSERT_TRUE(scene.IsLoaded());
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());

    GameObject* map = Root(scene, "Map");
    ASSERT_NE(map, nullptr);
    // Taken by position: Player is child 0, the plain cup is child 1 and Cup_2 is child 2.
    GameObject* plain = map->GetChild(1);
    GameObject* second = map->Find("Cup_2");
    ASSERT_TRUE(plain && second);
    EXPECT_EQ(plain->name(), "Cup");
    EXPECT_EQ(plain->tag(), "Cap");
    EXPECT_EQ(plain->transform().localScale(), glm::vec3(2, 2, 2));

    // Given keys win; the transform keys left out keep the template's.
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(second->transform().localPosition(), glm::vec3(1, 0, 24));
    EXPECT_EQ(second->transform().localScale(), glm::vec3(2, 2, 2));
    auto* holder = second->GetComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->count, 5);
    EXPECT_EQ(holder->other.Get(), second->Find("Lid"));  // the template's own reference, remapped
    // This reference also names a component, so it resolves to the Target on Player and not to the
    // object.
    EXPECT_EQ(holder->target.Get(), map->Find("Player")->GetComponent<Target>());
    auto* lidHolder = second->Find("Lid")->GetComponent<Holder>();
    EXPECT_EQ(lidHolder->label, "lid");
    EXPECT_FALSE(lidHolder->enabled());
    // The override of the lid names only the label and the enabled state, so the speed of 3 from
    // the template stays.
    EXPECT_EQ(lidHolder->speed, 3.0f);
    EXPECT_NE(second->GetComponent<Target>(), nullptr);  // added after the template's components
    EXPECT_NE(second->Find("Corn"), nullptr);

    // A reference from outside into the instance, and the template left as it was.
    EXPECT_EQ(map->Find("Player")->GetComponent<Holder>()->other.Get(), second->Find("Lid"));
    // The 5 went into Cup_2 alone; the plain instance and the template still count 1.
    EXPECT_EQ(plain->GetComponent<Holder>()->count, 1);
    EXPECT_EQ(cup->GetComponent<Holder>()->count, 1);
    EXPECT_EQ(cup->Find("Lid")->GetComponent<Holder>()->label, "");
    // Corn was added to the instance, so the template still has the lid as its only child.
    EXPECT_EQ(cup->childCount(), 1u);
}

// A component type without a copy.
class Sealed : public Component {};

TEST_F(InstanceTest, ComponentsThatCannotBeClonedAreLeftOutOfInstancesAndCopiesAlike) {
    // Added to the finished template in code, as the type is not in the registry and a text could
    // not name it.
    cup->AddComponent<Sealed>();
    files["Scenes/Map.scene"] = R"({"objects": [{"instance": {"asset": "Prefabs/Cup.prefab"}}]})";
    Scene scene = LoadScene("Map");
    ASSERT_TRUE(scene.IsLoaded());
    // One copy comes from the scene loader and one from a direct Instantiate, and the loop below
    // holds both to the same result.
    GameObject* const copies[] = {Root(scene, "Cup"), GameObject::Instantiate(*cup)};
    // The text from typeid differs between compilers, so the line is put together here and not
    // written out.
    const std::string line =
        std::string("Instantiate: component ") + typeid(Sealed).name() + " on 'Cup' cannot be cloned and is left out";
    // One warning for each copy, hence the same line twice.
    EXPECT_EQ(log.Sink().Lines(LogLevel::Warning), (std::vector<std::string>{line, line}));
    for (GameObject* copy : copies) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetComponent<Sealed>(), nullptr);
        EXPECT_EQ(copy->tag(), "Cap");
        EXPECT_EQ(copy->transform().localScale(), glm::vec3(2, 2, 2));
        auto* holder = copy->GetComponent<Holder>();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->count, 1);
        // The reference points to the lid of the copy itself, not to the template's lid.
        EXPECT_EQ(holder->other.Get(), copy->Find("Lid"));
        EXPECT_NE(copy->Find("Lid")->GetComponent<Target>(), nullptr);
    }
    EXPECT_NE(cup->GetComponent<Sealed>(), nullptr);
}

TEST_F(InstanceTest, TemplateRootCanBeAnInstanceToo) {
    // This reader needs a lookup, because the text it reads is itself an instance of another
    // template.
    SceneReader reader(registry, [this](const std::string& a) -> GameObject* {
        auto it = templates.find(a);
        return it == templates.end() ? nullptr : it->second.get();
    });
    std::unique_ptr<GameObject> big = reader.ReadTemplate(
        R"({"instance": {"asset": "Prefabs/Cup.prefab"}, "name": "BigCup",
            "overrides": [{"component": "Holder", "fields": {"_Count": 9}}]})",
        "Prefabs/BigCup.prefab");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->name(), "BigCup");
    // The override turns the cup's 1 into 9 inside the new template.
    EXPECT_EQ(big->GetComponent<Holder>()->count, 9);
    // The cup's text names the lid as "/Cup/Lid", yet the root is now called BigCup. The reference
    // has to follow the copied object and not the written path.
    EXPECT_EQ(big->GetComponent<Holder>()->other.Get(), big->Find("Lid"));
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(InstanceTest, BrokenInstancesGetOneLineEachAndTheRestLoads) {
    struct Case {
        const char* object;
        const char* line;
    };
    // Each object has one defect, and the line says where it was found. A failed path is reported
    // on the instance root, while a missing component is reported on the object that the path led
    // to. The lid has a Holder, but that does not satisfy an override for the derived FastHolder.
    const Case cases[] = {
        {R"({"name": "A", "instance": {"asset": "Prefabs/None.prefab"}})",
         "[SceneData] Scenes/Bad.scene: object '/A', field 'instance': no template at 'Prefabs/None.prefab'"},
        {R"({"name": "A", "instance": "Prefabs/Cup.prefab"})",
         "[SceneData] Scenes/Bad.scene: object '/A', field 'instance': expected {\"asset\": \"<template address>\"}"},
        {R"({"name": "A", "overrides": []})",
         "[SceneData] Scenes/Bad.scene: object '/A', field 'overrides': overrides need an \"instance\""},
        {R"({"name": "A", "instance": {"asset": "Prefabs/Cup.prefab"},
             "overrides": [{"path": "Cap", "component": "Holder"}]})",
         "[SceneData] Scenes/Bad.scene: object '/A', field 'overrides[0].path': no object 'Cap' in the instance"},
        {R"({"name": "A", "instance": {"asset": "Prefabs/Cup.prefab"},
             "overrides": [{"path": "Lid", "component": "FastHolder"}]})",
         "[SceneData] Scenes/Bad.scene: object '/A/Lid', field 'overrides[0]': the object has no 'FastHolder' to "
         "override"},
        {R"({"name": "A", "instance": {"asset": "Prefabs/Cup.prefab"},
             "overrides": [{"component": "Holder", "fields": {"_Nope": 1}}]})",
         "[SceneData] Scenes/Bad.scene: object '/A', field 'Holder._Nope': unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // Clears the last round's line, so that the check below sees this case alone.
        log.Clear();
        // B comes after the broken object, so finding it shows that loading went on past the
        // error.
        files["Scenes/Bad.scene"] =
            std::string(R"({"objects": [)") + c.object + R"(, {"name": "B", "components": [{"type": "Target"}]}]})";
        Scene scene = LoadScene("Bad");
        // ElementsAre with a single value also fails on further lines, so a defect must not set
        // off follow-up errors.
        EXPECT_THAT(Errors(), ElementsAre(c.line));
        ASSERT_NE(Root(scene, "B"), nullptr);
        // A broken instance still leaves an object with its name in the scene.
        EXPECT_NE(Root(scene, "A"), nullptr);
        // The next case loads the same scene name with a different text, so this one has to go
        // first.
        world.UnloadScene("Bad");
        Tick(2);
    }
}

}  // namespace
