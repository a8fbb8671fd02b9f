/*
 * Exercises the camera rig switcher, the corn shower and the goal character by calling their
 * methods and reading back rig flags, cart positions, animator parameters and log lines. Trigger
 * hooks get tagged boxes directly, so no physics contact has to happen. Frames are ticked where a
 * behaviour must start, the animator must change state or a clip must reach a certain time. The
 * log gathers lines through a whole test and ElementsAre matches the full list, so a test clears
 * it before checking a later phase on its own.
 */
#include "PlayKit.h"
#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "framework/EffectManager.h"
#include "game/play/CameraControl.h"
#include "game/play/CornShower.h"
#include "game/play/GoalAnimation.h"
#include "game/play/Player.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class CameraControlTest : public playtest::PlayTest {
protected:
    // Rigs with a cart each; the control is added last so it wakes with its list set.
    Game::CameraControl& Make(int rigs, int startIndex) {
        // The root stays inactive while it is built. Activating it at the end is what starts the
        // control, inside this call, so callers can check the start's log lines without a tick.
        GameObject* root = GameObject::Create("Cameras");
        root->SetActive(false);
        std::vector<Ref<Game::CameraObject>> list;
        for (int i = 0; i < rigs; ++i) {
            GameObject* rig = root->CreateChild("Rig" + std::to_string(i));
            auto* cart = rig->CreateChild("Cart")->AddComponent<DollyCart>();
            // Any value but 0 would do: it makes the rewind to 0 on a switch visible.
            cart->position = 5.0f;
            auto* obj = rig->AddComponent<Game::CameraObject>();
            obj->SetCart(cart);
            list.emplace_back(obj);
        }
        auto* control = root->AddComponent<Game::CameraControl>();
        control->SetCameraObjectList(list);
        control->SetCameraIndex(startIndex);
        root->SetActive(true);
        return *control;
    }
    // Reads the rig's own flag, which does not depend on whether the root above it is active.
    static bool On(const Game::CameraControl& c, int i) {
        return c.CameraObjectList()[size_t(i)]->gameObject().activeSelf();
    }
};

TEST_F(CameraControlTest, StartSwitchesToTheStartRigAndFallsBackForAnIndexOutOfRange) {
    // With no rigs the start index 0 is refused, and so is the fall-back to rig 0, hence the same
    // line twice.
    Game::CameraControl& none = Make(0, 0);
    EXPECT_THAT(Errors(), ElementsAre("範囲外のカメラが指定されました // index: 0, max: 0",
                                      "範囲外のカメラが指定されました // index: 0, max: 0"));
    EXPECT_EQ(none.activeCamera(), nullptr);
    none.SetCameraSpeed(8);  // nothing to set, no crash
    log.Clear();
    // Index 5 is refused once with three rigs, then the fall-back to rig 0 succeeds, so there is a
    // single line. The cart check below shows that the fall-back is a full switch: the cart went
    // from 5 to 0.
    Game::CameraControl& c = Make(3, 5);
    EXPECT_THAT(Errors(), ElementsAre("範囲外のカメラが指定されました // index: 5, max: 3"));
    EXPECT_EQ(c.CameraIndex(), 0);
    EXPECT_TRUE(On(c, 0));
    EXPECT_FALSE(On(c, 1));
    EXPECT_EQ(c.activeCamera()->_Cart()->position, 0.0f);
}

TEST_F(CameraControlTest, SwitchResetsTheTargetCartAndRefusesTheActiveRigWithoutForce) {
    Game::CameraControl& c = Make(2, 0);
    c.SetCameraSpeed(8);
    EXPECT_EQ(c.activeCamera()->_Cart()->speed, 8.0f);
    c.SwitchCamera(1, false);
    EXPECT_TRUE(On(c, 1));
    EXPECT_FALSE(On(c, 0));
    EXPECT_EQ(c.activeCamera()->_Cart()->position, 0.0f);
    EXPECT_EQ(c.CameraObjectList()[0]->_Cart()->speed, 8.0f);  // a rig keeps its speed
    // Rig 1 is active already, so without force this leaves one info line and does nothing else.
    c.SwitchCamera(1, false);
    EXPECT_THAT(Infos(), ElementsAre("同じカメラに Switch しようとした為無視しました // cameraIndex: 1"));
    // Moved off 0 so that the forced switch to the same rig has something to rewind.
    c.activeCamera()->_Cart()->position = 3.0f;
    c.SwitchCamera(1, true);
    EXPECT_EQ(c.activeCamera()->_Cart()->position, 0.0f);
    log.Clear();
    Game::CameraControl& single = Make(1, 0);  // a list without the result camera
    single.SwitchCamera(1, false);
    // With one rig the valid index is 0 alone. A refused switch after the start logs once and
    // leaves the current rig on.
    EXPECT_THAT(Errors(), ElementsAre("範囲外のカメラが指定されました // index: 1, max: 1"));
    EXPECT_TRUE(On(single, 0));
}

using CornShowerTest = playtest::PlayTest;

TEST_F(CornShowerTest, LogsEveryVisitorButStopsRainingOnlyForTheRunner) {
    GameObject* shower = Spawn("Prefabs/Zones/CornShower.prefab");
    Tick();
    auto* rain = shower->GetComponentInChildren<ParticleSystem>();
    ASSERT_TRUE(rain->IsEmitting());
    auto* logic = shower->GetComponent<Game::CornShower>();
    // A cup is logged as a visitor but must not end the rain; the runner's entry below adds its
    // own line and then "Stop!!".
    logic->OnTriggerEnter(Zone("Cap"));
    EXPECT_TRUE(rain->IsEmitting());
    logic->OnTriggerEnter(Zone("Player"));
    EXPECT_FALSE(rain->IsEmitting());
    EXPECT_THAT(Infos(), ElementsAre("enter CornShower by Cap (name: CornShower / CapZone)",
                                     "enter CornShower by Player (name: CornShower / PlayerZone)", "Stop!!"));
}

class GoalAnimationTest : public playtest::PlayTest {
protected:
    Game::Player* Runner(int burnt) {
        GameObject* go = GameObject::Create("Player");
        go->SetActive(false);  // never runs: only its count is read
        auto* p = go->AddComponent<Game::Player>();
        p->SetFirePopcornNum(burnt);
        return p;
    }
    // A character made in code: a controller of `clips` clips, with or without a mouth.
    GameObject* Made(int clips, bool mouth) {
        // The controller carries the four parameters by name and one state. Clips beyond the first
        // belong to no state; they are there for the clip count that GoalAnimation checks.
        auto controller = std::make_shared<AnimatorController>();
        for (int i = 0; i < clips; ++i)
            controller->AddClip(std::make_shared<AnimationClip>("C" + std::to_string(i), 4));
        controller->AddState({.name = "Idle", .clip = 0});
        for (const char* n : {"reactionType", "eatReactionType"}) controller->AddParameter(n, ParameterType::Int);
        for (const char* n : {"isOpenMouth", "isEating"}) controller->AddParameter(n, ParameterType::Bool);
        GameObject* go = GameObject::Create("Made");
        // Body and then Mouth puts the mouth exactly two levels below the character, where it is
        // looked for.
        if (mouth) go->CreateChild("Body")->CreateChild("Mouth");
        go->AddComponent<Animator>()->SetController(controller);
        go->AddComponent<Game::GoalAnimation>();
        return go;
    }
};

TEST_F(GoalAnimationTest, CupsStartTheEatingOnceAndTheRunnerPicksTheReaction) {
    // One pass with no burnt piece and one with a single burnt piece, to get both reactions from
    // the same steps.
    for (int burnt : {0, 1}) {
        SCOPED_TRACE(burnt);
        GameObject* go = Read(R"({"objects": [{"instance": {"asset": "Prefabs/GoalCharacter.prefab"}}]})");
        auto* goal = go->GetComponent<Game::GoalAnimation>();
        Game::Player* runner = Runner(burnt);
        Tick();
        goal->SetPlayer(runner);
        Animator& a = *go->GetComponent<Animator>();
        EXPECT_TRUE(a.GetBool("isOpenMouth"));
        goal->OnTriggerEnter(Zone("Cap"));
        goal->OnTriggerEnter(Zone("Cap"));
        EXPECT_TRUE(a.GetBool("isEating"));
        // The parameters change at once in the trigger hook, but the animator needs a frame to
        // enter the state they select.
        Tick();
        EXPECT_TRUE(a.IsInState("Eat"));
        goal->OnTriggerEnter(Zone("Player"));
        EXPECT_FALSE(a.GetBool("isOpenMouth"));
        // A runner with burnt pieces gives 2, which leads to Disgust; a runner without gives 3,
        // which leads to Happy.
        EXPECT_EQ(a.GetInteger("eatReactionType"), burnt ? 2 : 3);
        // Turns the count round (1 becomes 0, 0 becomes 3), so a second evaluation would give the
        // other reaction and the check below would catch it.
        runner->SetFirePopcornNum(burnt ? 0 : 3);
        goal->OnTriggerEnter(Zone("Player"));  // the mouth is closed: nothing changes
        EXPECT_EQ(a.GetInteger("eatReactionType"), burnt ? 2 : 3);
        Tick();
        EXPECT_TRUE(a.IsInState(burnt ? "Disgust" : "Happy"));
        // 200 frames of 1/60 s are about 3.3 s, enough to pass the fire's time at 3 s.
        Tick(200);
        EXPECT_EQ(goal->Fire() != nullptr, burnt == 1);  // the fire at 3 s of clip 3
        // Destroyed and ticked away so the next pass starts without this character.
        Object::Destroy(go);
        Tick();
    }
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(GoalAnimationTest, AShortControllerNoMouthOrNoFireTemplateGetOneLineAndNoFire) {
    // Three clips have indices 0 to 2, so clip 3 is missing although the mouth is there. The next
    // character has clip 3 but no mouth, so each one trips a different check.
    Made(3, true);
    Made(4, false);
    Tick();
    EXPECT_THAT(Errors(),
                ElementsAre("[GoalAnimation] /Made: the controller has 3 clips; clip 3 is needed for the mouth fire",
                            "[GoalAnimation] /Made: no mouth two levels below the character; no fire"));
    log.Clear();

    // Removed before the character is spawned, so its fire cannot be made from the template.
    effects->GetComponent<TavikLib::EffectManager>()->DeleteResource("SoftFireBigRed03 1");
    GameObject* go = Spawn("Prefabs/GoalCharacter.prefab");
    Tick();
    auto* goal = go->GetComponent<Game::GoalAnimation>();
    goal->MouthFire(0);
    // The second call must add no second line: the missing effect is reported once.
    goal->MouthFire(0);
    EXPECT_THAT(Errors(), ElementsAre("[EffectManager] effect 'SoftFireBigRed03 1' is not registered: "
                                      "GoalAnimation.MouthFire plays nothing"));
    EXPECT_EQ(goal->Fire(), nullptr);
    // Only the fire is lost; the animator still has its speed of 2 after the calls.
    EXPECT_EQ(go->GetComponent<Animator>()->speed, 2.0f);
}

}  // namespace
