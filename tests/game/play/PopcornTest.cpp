/*
 * Sends popcorn pieces through tagged zones and checks the resulting state, flags, flavour, model
 * and log lines. A piece starts empty at state -1, the shower takes it to 0 and heat zones raise
 * it to 4 at most; fire, cap and flavour are kept beside the state and help pick the model. The
 * model is the piece's first child, so its name tells which table and which entry were used. The
 * later tests feed in broken zones and short tables, then follow the pool of corn bits until it is
 * used up.
 */
#include "PlayKit.h"
#include "engine/core/Random.h"
#include "game/play/Cap.h"
#include "game/play/Flavor.h"
#include "game/play/Popcorn.h"

#include <gmock/gmock.h>

using namespace engine;
using Game::Popcorn;
using ::testing::ElementsAre;

namespace {

class PopcornTest : public playtest::PlayTest {
protected:
    // A free cup of the shipped template; its piece is the one under test.
    Popcorn& Piece() {
        // The running number gives each cup its own name, which the expected error lines contain,
        // as in /Cup1/Popcorn for the first piece of a test.
        GameObject* cup = Spawn("Prefabs/Cup.prefab", "Cup" + std::to_string(++cups));
        return *cup->GetComponent<Game::Cap>()->GetPopcorn();
    }
    static std::string Model(const Popcorn& p) {
        // An empty piece has no child, and GetChild then gives null, which is reported as
        // "(none)".
        const GameObject* model = p.gameObject().GetChild(0);
        return model ? model->name() : "(none)";
    }
    // Enters each zone in turn (a fresh zone object per step), a frame apart.
    void Pass(Popcorn& p, std::initializer_list<const char*> tags) {
        for (const char* tag : tags) {
            p.OnTriggerEnter(Zone(tag));
            Tick();
        }
    }
    int cups = 0;
};

TEST_F(PopcornTest, ZonesMoveThePieceThroughItsStatesAndModels) {
    struct Case {
        const char* name;
        std::vector<const char*> zones;
        int state;
        bool fire, cap;
        int flavor;
        const char* model;
    };
    // The model name is the look plus the state. For "cap at state 3" the state goes -1, 0, 1, 2,
    // 3 and the cap machine then swaps Plain_3 for Capped_3 without changing the state. Burning
    // also keeps the state: the fifth heat zone leaves it at 4 and gives Burnt_4.
    const Case cases[] = {
        {"empty piece ignores every zone but the shower",
         {"Burn", "Fire", "CapMachine"},
         -1,
         false,
         false,
         -1,
         "(none)"},
        {"shower fills raw", {"CornShower"}, 0, false, false, -1, "Plain_0"},
        {"a second shower changes nothing", {"CornShower", "CornShower"}, 0, false, false, -1, "Plain_0"},
        {"four heat zones pop it full", {"CornShower", "Burn", "Burn", "Burn", "Burn"}, 4, false, false, -1, "Plain_4"},
        {"a fifth burns it", {"CornShower", "Burn", "Burn", "Burn", "Burn", "Burn"}, 4, true, false, -1, "Burnt_4"},
        {"fire burns raw corn", {"CornShower", "Fire"}, 0, true, false, -1, "Burnt_0"},
        {"burnt is final", {"CornShower", "Fire", "Burn", "CornShower", "Fire"}, 0, true, false, -1, "Burnt_0"},
        {"cap at state 2 does nothing", {"CornShower", "Burn", "Burn", "CapMachine"}, 2, false, false, -1, "Plain_2"},
        {"cap at state 3", {"CornShower", "Burn", "Burn", "Burn", "CapMachine"}, 3, false, true, -1, "Capped_3"},
        {"capped ignores heat but burns",
         {"CornShower", "Burn", "Burn", "Burn", "CapMachine", "Burn", "Fire"},
         3,
         true,
         true,
         -1,
         "Burnt_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Popcorn& p = Piece();
        // Pass takes an initializer list, which a vector cannot turn into, so the zones go in one
        // by one.
        for (const char* zone : c.zones) Pass(p, {zone});
        Tick(30);  // volleys and bounces settle
        EXPECT_EQ(p.state(), c.state);
        EXPECT_EQ(p.isFire(), c.fire);
        EXPECT_EQ(p.isCap(), c.cap);
        EXPECT_EQ(p.flavor(), c.flavor);
        EXPECT_EQ(Model(p), c.model);
        // A new model must replace the old one, not join it: one child once the piece holds corn,
        // none before.
        EXPECT_EQ(p.gameObject().childCount(), c.state < 0 ? 0u : 1u);
    }
    // Ignored zones, such as a heat zone on an empty piece, must pass without an error line too.
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(PopcornTest, FlavourZonesNameTheFlavourAndPickTheRowOfTheModelTable) {
    struct Case {
        const char* flavor;
        int heats;
        int expectFlavor;
        const char* model;
    };
    // A flavour is taken from state 3 on. Two heats stop at state 2, so Butter is ignored and the
    // flavour stays -1; with three, Butter is row 0 and the state picks Butter_3 from it.
    const Case cases[] = {
        {"Butter", 2, -1, "Plain_2"},  // state 2: too early
        {"Butter", 3, 0, "Butter_3"},
        {"Strawberry", 3, 1, "Strawberry_3"},
        {"Strawberry", 4, 1, "Strawberry_4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flavor) + " after " + std::to_string(c.heats));
        Popcorn& p = Piece();
        Pass(p, {"CornShower"});
        for (int i = 0; i < c.heats; ++i) Pass(p, {"Burn"});
        Collider& arch = Zone("Flavor");
        // Pass makes bare zones, so the arch is built by hand. Its flavour name must be set before
        // the trigger call, which is when the piece reads it.
        arch.gameObject().AddComponent<Game::Flavor>()->SetFlavorType(c.flavor);
        p.OnTriggerEnter(arch);
        Tick();
        EXPECT_EQ(p.flavor(), c.expectFlavor);
        EXPECT_EQ(Model(p), c.model);
    }
    // A second arch replaces the flavour; a heat step then shows the plain model and keeps it.
    Popcorn& p = Piece();
    // Three heats bring the piece to state 3, the lowest that takes a flavour, and leave one heat
    // step for the end of the test.
    Pass(p, {"CornShower", "Burn", "Burn", "Burn"});
    for (const char* f : {"Butter", "Strawberry"}) {
        Collider& arch = Zone("Flavor");
        arch.gameObject().AddComponent<Game::Flavor>()->SetFlavorType(f);
        p.OnTriggerEnter(arch);
        Tick();
    }
    EXPECT_EQ(Model(p), "Strawberry_3");
    // This takes the state from 3 to 4. The flavour is still 1 afterwards, but the model comes
    // from the plain row, so flavour and model may differ after a heat step.
    Pass(p, {"Burn"});
    EXPECT_EQ(Model(p), "Plain_4");
    EXPECT_EQ(p.flavor(), 1);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(PopcornTest, BrokenZonesAndTablesGetOneLineAndLeaveThePieceWhole) {
    Popcorn& p = Piece();
    Pass(p, {"CornShower", "Burn", "Burn", "Burn"});
    // From here on the error list holds just the lines of the three broken zones, in the order
    // they are entered.
    log.Clear();
    Collider& unknown = Zone("Flavor");
    unknown.gameObject().AddComponent<Game::Flavor>()->SetFlavorType("Caramel");
    p.OnTriggerEnter(unknown);
    p.OnTriggerEnter(Zone("Flavor"));  // a flavour zone without its behaviour
    p.OnTriggerEnter(Zone("Goal"));    // a goal without a path
    EXPECT_THAT(Errors(), ElementsAre("未知の flavor type が指定されました: Caramel",
                                      "[Popcorn] /FlavorZone: the flavour zone has no Flavor behaviour; "
                                      "/Cup1/Popcorn takes no flavour",
                                      "[Popcorn] /Cup1/Popcorn: the goal /GoalZone has no SmoothPath; the piece "
                                      "stays where it is"));
    // Each zone is refused before it changes anything, so state, flavour, goal flag and model are
    // still those of the three heats.
    EXPECT_EQ(p.state(), 3);
    EXPECT_EQ(p.flavor(), -1);
    EXPECT_FALSE(p.isGoal());
    EXPECT_EQ(Model(p), "Plain_3");
}

TEST_F(PopcornTest, ShortTemplateListsAndBadSettingsAreReportedWithoutAnOutOfRangeRead) {
    // A piece whose lists stop at state 1, with settings that would never end.
    GameObject* cup = Read(R"({"objects": [{"name": "Short", "tag": "Cap", "components": [
        {"type": "Popcorn", "fields": {
          "_PopcornObjectList": [{"asset": "Prefabs/Corn/Plain_0.prefab"}],
          "_FirePopcornObjectList": [],
          "_CornEffectNum": 0, "_PopcornScaleSpeed": [0, 0, 0], "_PopcornEffectDelayRange": [0.1],
          "_PopcornEffectStateNum": [2]}}]}]})");
    ASSERT_NE(cup, nullptr);
    // The first three lines come from reading the fields, and not in the order the text lists
    // them. The last comes from the piece itself as it starts, before any tick.
    EXPECT_THAT(Errors(),
                ElementsAre("[SceneData] Test.scene: object '/Short', field 'Popcorn._CornEffectNum': _CornEffectNum "
                            "must be 1 or more, got 0",
                            "[SceneData] Test.scene: object '/Short', field 'Popcorn._PopcornEffectDelayRange': "
                            "_PopcornEffectDelayRange must hold 2 numbers (minimum, maximum), got 1",
                            "[SceneData] Test.scene: object '/Short', field 'Popcorn._PopcornScaleSpeed': "
                            "_PopcornScaleSpeed must have an x above zero, got 0",
                            "[Popcorn] /Short: _CornEffectObject is not set; no corn bits fly"));
    log.Clear();
    auto& p = *cup->GetComponent<Popcorn>();
    // The shower finds the one template, at index 0. The heat step to state 1 then runs past the
    // end of both the model list and the volley counts, and the fire looks up index 1 in an empty
    // list. Each lookup gives a line instead of a read out of range.
    Pass(p, {"CornShower", "Burn", "Fire"});
    Tick(10);
    EXPECT_THAT(Errors(), ElementsAre("[Popcorn] /Short: _PopcornObjectList has no template at index 1; the piece "
                                      "shows no model",
                                      "[Popcorn] /Short: _PopcornEffectStateNum has no entry 1; no bits fly",
                                      "ポップコーンのオブジェクトが無い状態で呼び出されました",
                                      "[Popcorn] /Short: _FirePopcornObjectList has no template at index 1; the piece "
                                      "shows no model"));
    // The burnt flag is set although there is no model to show for it.
    EXPECT_TRUE(p.isFire());
    EXPECT_EQ(p.transform().localScale(), glm::vec3(1.0f));  // the bounce ended
}

TEST_F(PopcornTest, HeatStepsThrowVolleysFromAPoolThatIsNeverRefilled) {
    Popcorn& p = Piece();  // pool of 10; a step into state 1 throws 4, into 3 throws 8
    ASSERT_EQ(p.CornEffectObjectList().size(), 10u);
    // The bits exist from the start but are switched off until a volley takes them.
    for (const auto& bit : p.CornEffectObjectList()) EXPECT_FALSE(bit->activeSelf());
    auto flying = [&] {
        int n = 0;
        // Adds 1 for an active bit and 0 for an inactive one. Bits that have shrunk to nothing
        // still count, as they are not switched off.
        for (const auto& bit : p.CornEffectObjectList()) n += bit->activeSelf();
        return n;
    };
    Pass(p, {"CornShower", "Burn"});
    // One second at 1/60 s a frame, so that bits thrown with a delay are out before they are
    // counted.
    Tick(60);
    EXPECT_EQ(flying(), 4);
    // Two steps, into states 2 and 3. The first uses up the six bits left, so the second finds
    // none, and it must neither make new ones nor take back used ones.
    Pass(p, {"Burn", "Burn"});
    Tick(600);
    EXPECT_EQ(flying(), 10);  // 4 + 6 asked, then 8 more: the pool ran out
    for (const auto& bit : p.CornEffectObjectList()) {
        EXPECT_TRUE(bit->activeSelf());  // bits stay on at zero scale
        EXPECT_EQ(bit->transform().localScale(), glm::vec3(0.0f));
        // and no longer fall
        const glm::vec3 at = bit->transform().position();
        // One more frame would move a bit that still falls, so an unchanged position shows that it
        // has come to rest.
        Tick(1);
        EXPECT_EQ(bit->transform().position(), at);
    }
}

}  // namespace
