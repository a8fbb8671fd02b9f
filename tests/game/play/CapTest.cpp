#include "PlayKit.h"
#include "framework/EffectManager.h"
#include "game/play/Cap.h"
#include "game/play/Player.h"
#include "game/play/Popcorn.h"

#include <gmock/gmock.h>

using namespace engine;
using Game::Cap;
using ::testing::ElementsAre;

namespace {

// A runner with the shipped pan and hands, and free cups of the shipped template that name it.
class CapTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        GameObject* runner = Read(R"({"objects": [{"name": "Player", "tag": "Player", "components": [
            {"type": "Player", "fields": {"xLimit": 3, "s_capDistance": 1.2,
              "_HandObjectList": [{"asset": "Prefabs/Hand_0.prefab"}, {"asset": "Prefabs/Hand_1.prefab"},
                                  {"asset": "Prefabs/Hand_2.prefab"}],
              "_FlypanObject": {"asset": "Prefabs/Flypan_001.prefab"}}}]}]})");
        player = runner->GetComponent<Game::Player>();
        runnerBox = runner->AddComponent<BoxCollider>();
        runnerBox->SetTrigger(true);
    }
    Cap& FreeCup(glm::vec3 pos) {
        GameObject* cup = Spawn("Prefabs/Cup.prefab", "Cup" + std::to_string(++cups));
        cup->transform().SetPosition(pos);
        Cap& cap = *cup->GetComponent<Cap>();
        cap.SetPlayerScript(player);
        return cap;
    }
    GameObject* Pan() const { return player->CapList().empty() ? nullptr : player->CapList()[0].Get(); }

    Game::Player* player = nullptr;
    BoxCollider* runnerBox = nullptr;
    int cups = 0;
};

TEST_F(CapTest, ThePanIsInTheChainExactlyOnceAndStaysGrabbed) {
    Tick();  // the player's first frame only initializes
    ASSERT_NE(Pan(), nullptr);
    EXPECT_EQ(Pan()->name(), "Flypan_001");
    Tick(3);  // the pan's own set-up and its touch with the runner come and go
    EXPECT_TRUE(Pan()->GetComponent<Cap>()->isGrabbed());
    EXPECT_EQ(player->popcornNum(), 1);
    EXPECT_TRUE(player->AddCap(Pan()));  // refused as a second entry, with one info line
    EXPECT_EQ(player->popcornNum(), 1);
    EXPECT_THAT(Infos(), ::testing::Contains("[Player] /Flypan_001 is in the chain already; not added again"));
    EXPECT_FALSE(player->AddCap(player->gameObject().GetChild(0)));  // a hand: not tagged "Cap"
    log.Clear();
    player->RemoveCap(&FreeCup({9, 0, 9}).gameObject());
    EXPECT_THAT(Infos(), ElementsAre("リストにないオブジェクトが指定された"));
}

TEST_F(CapTest, AFreeCupJoinsFromTheRunnerOrAGrabbedCupButNeverFromAnotherFreeCup) {
    Tick(2);
    Cap& a = FreeCup({5, 0, 5});
    Cap& b = FreeCup({5, 0, 5.5f});  // touching a: both free
    Tick(3);
    EXPECT_FALSE(a.isGrabbed());
    EXPECT_FALSE(b.isGrabbed());
    a.OnTriggerEnter(*runnerBox);
    EXPECT_TRUE(a.isGrabbed());
    // b now touches a cup of the chain.
    b.OnTriggerEnter(*a.GetComponent<Collider>());
    EXPECT_TRUE(b.isGrabbed());
    EXPECT_THAT(player->popcornNum(), 3);
    a.OnTriggerEnter(*Pan()->GetComponent<Collider>());  // already grabbed: ignored
    EXPECT_THAT(player->popcornNum(), 3);
}

TEST_F(CapTest, PickUpPopShrinksFromTheStartScaleToExactlyOne) {
    Tick(2);
    Cap& cup = FreeCup({5, 0, 5});
    cup.AddCap();  // s_scaleSize 1.45, s_scaleSpeed 0.045: ten steps
    std::vector<float> xs;
    for (int i = 0; i < 12; ++i) {
        xs.push_back(cup.transform().localScale().x);
        Tick();
    }
    EXPECT_NEAR(xs[0], 1.405f, 1e-4f);
    EXPECT_NEAR(xs[9], 1.0f, 0.05f);
    EXPECT_EQ(cup.transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(Pan()->transform().localScale(), glm::vec3(1.0f));  // the pan joins without a pop

    // A step of 0 would never end the pop: refused at load, so the template's step stays.
    GameObject* flat = Read(R"({"objects": [{"instance": {"asset": "Prefabs/Cup.prefab"}, "name": "Flat",
        "overrides": [{"component": "Cap", "fields": {"s_scaleSpeed": [0, 0, 0]}}]}]})");
    EXPECT_THAT(Errors(), ElementsAre("[SceneData] Test.scene: object '/Flat', field 'Cap.s_scaleSpeed': s_scaleSpeed "
                                      "must have an x above zero, got 0"));
    flat->GetComponent<Cap>()->SetPlayerScript(player);
    flat->GetComponent<Cap>()->AddCap();
    Tick(12);
    EXPECT_EQ(flat->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(CapTest, SmokeShowsOverAHeatAreaOnlyWithCornAndGoesOffOutside) {
    Tick(2);
    Cap& cup = FreeCup({5, 0, 5});
    ASSERT_NE(cup.SmokeEffect(), nullptr);
    EXPECT_EQ(cup.SmokeEffect()->parent(), &cup.gameObject());
    EXPECT_FALSE(cup.SmokeEffect()->activeSelf());
    Collider& area = Zone("BurnArea");
    cup.OnTriggerEnter(area);
    EXPECT_FALSE(cup.SmokeEffect()->activeSelf());  // empty cup
    cup.GetPopcorn()->AddCorn();
    cup.OnTriggerEnter(area);
    EXPECT_TRUE(cup.SmokeEffect()->activeSelf());
    cup.OnTriggerExit(area);
    EXPECT_FALSE(cup.SmokeEffect()->activeSelf());
}

TEST_F(CapTest, WithoutTheSmokeTemplateThirtyCupsShareOneErrorLine) {
    effects->GetComponent<TavikLib::EffectManager>()->DeleteResource("Smoke_FX");
    for (int i = 0; i < 30; ++i) EXPECT_EQ(FreeCup({float(i), 0, 20}).SmokeEffect(), nullptr);
    EXPECT_THAT(Errors(), ElementsAre("[EffectManager] effect 'Smoke_FX' is not registered: Cap plays nothing"));
    Cap& cup = FreeCup({0, 0, 30});
    cup.GetPopcorn()->AddCorn();
    cup.OnTriggerEnter(Zone("BurnArea"));  // no smoke to show, no crash
    Tick();
}

TEST_F(CapTest, AtTheGoalTheCupStopsAtTheMiddleAndItsModelShrinksAway) {
    Tick(2);
    Cap& cup = FreeCup({2, 0, 5});
    cup.OnTriggerEnter(Zone("Goal"));
    EXPECT_TRUE(cup.isGoal());
    EXPECT_EQ(cup.transform().position(), glm::vec3(0, 0, 5));
    EXPECT_THAT(Errors(), ElementsAre("[Cap] /Cup1: _CameraControlScript is not set; no result camera"));
    Tick(6);  // 0.2 a frame, and the last step snaps to zero
    EXPECT_EQ(cup.gameObject().GetChild(0)->transform().localScale(), glm::vec3(0.0f));
}

TEST_F(CapTest, HandModelFollowsTheFirstPieceAndIsReplacedEveryFrame) {
    Tick(2);
    player->gameObject().CreateChild("Hand_0");  // the hand the map places
    tw.input.Press(0, {100, 100});
    Tick();  // the first touch starts the run
    struct Case {
        int state;
        bool cap;
        const char* hand;
    };
    const Case cases[] = {{4, false, "Hand_0"}, {0, false, "Hand_0"}, {3, true, "Hand_1"}, {4, true, "Hand_2"}};
    Game::Popcorn& piece = *Pan()->GetComponent<Cap>()->GetPopcorn();
    for (const Case& c : cases) {
        piece.SetState(c.state);
        if (c.cap && !piece.isCap()) piece.AddCap();
        Tick();
        ASSERT_EQ(player->gameObject().childCount(), 1u) << c.hand;
        EXPECT_EQ(player->gameObject().GetChild(0)->name(), c.hand);
        const GameObject* before = player->gameObject().GetChild(0);
        Tick();
        EXPECT_NE(player->gameObject().GetChild(0), before);  // a fresh hand each frame
    }
}

}  // namespace
