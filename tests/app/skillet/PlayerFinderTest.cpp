// The testers' tools find the stage's player without walking the scenes every frame, and find
// the one Scenes::FindActiveBehaviour finds at every step: none, a new one, one made inactive
// and active again with nothing made in between, one destroyed, the next stage's.

#include "app/skillet/tools/PlayerFinder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "game/play/Player.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::GameObject;

class PlayerFinderTest : public test::WorldTest {
protected:
    // A map with a player below its root.
    GameObject* MakeMap(const std::string& name) {
        GameObject* map = GameObject::Create(name);
        map->CreateChild("Track");
        map->CreateChild("Player")->AddComponent<Game::Player>();
        return map;
    }
};

TEST_F(PlayerFinderTest, FindsThePlayerTheScenesHoldAtEveryStep) {
    skillet::PlayerFinder finder;
    GameObject* map = nullptr;
    GameObject* next = nullptr;
    struct Step {
        const char* name;
        std::function<void()> change;
        bool found;
    };
    const Step steps[] = {
        {"no player", [] {}, false},
        {"nothing changed", [] {}, false},
        {"objects without a player", [] { GameObject::Create("Title")->CreateChild("Logo"); }, false},
        {"a map with its player", [&] { map = MakeMap("Map_0"); }, true},
        {"the map made inactive", [&] { map->SetActive(false); }, false},
        {"inactive, nothing made", [] {}, false},
        {"active again, nothing made", [&] { map->SetActive(true); }, true},
        {"the map destroyed", [&] { GameObject::Destroy(map); }, false},
        {"the next stage's map", [&] { next = MakeMap("Map_1"); }, true},
        {"only its player object made inactive", [&] { next->GetChild(1)->SetActive(false); }, false},
        {"and active again", [&] { next->GetChild(1)->SetActive(true); }, true},
    };
    for (const Step& step : steps) {
        step.change();
        Tick();
        const Game::Player* expected = engine::Scenes::FindActiveBehaviour<Game::Player>();
        EXPECT_EQ(expected != nullptr, step.found) << step.name << ": the fixture is not what the step means";
        EXPECT_EQ(finder.Find(), expected) << step.name;
        EXPECT_EQ(finder.Find(), expected) << step.name << ", asked twice";
    }
}

}  // namespace
