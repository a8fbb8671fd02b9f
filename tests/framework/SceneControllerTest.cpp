/*
 * Checks scene configurations, change effectors and single controllers without a scene manager, so
 * the tests play the manager's part and call each step by hand. An effector gets a routine through
 * Initialize, starts it in Begin, and moves from None through doing to complete as Tick resumes
 * the routine. A controller holds optional in and out effectors and keeps its own build flags,
 * which Initialize clears. The world fixture captures the log, and some tests read the order of
 * events from it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "framework/SceneChangeEffector.h"
#include "framework/SceneConfig.h"
#include "framework/SceneController.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using TavikLib::SceneChangeEffector;
using TavikLib::SceneConfig;
using State = TavikLib::SceneChangeEffector::State;
using ::testing::ElementsAre;

// The body waits for Begin before its first line runs, and each awaited frame costs one Tick:
// Effect(2) is still doing after the first Tick and ends in the second.
engine::Routine Effect(int frames) {
    engine::Log::Info("effect begin");
    const engine::NextFrame next;
    for (int i = 0; i < frames; ++i) co_await next;
    engine::Log::Info("effect end");
}

TEST(SceneConfigTest, OneNameConstructorAndCaseSensitiveLookup) {
    const SceneConfig preload("Preload");
    EXPECT_EQ(preload.sceneKeyName, "Preload");
    EXPECT_EQ(preload.ParentSceneName(), "Preload");
    EXPECT_THAT(preload.sceneLayerNameList, ElementsAre("Preload"));

    const SceneConfig main("MainGame");
    EXPECT_TRUE(main.IsExistScene("MainGame"));
    EXPECT_FALSE(main.IsExistScene("maingame"));

    // The key is not itself a layer here: the first listed layer is the parent, and the lookup
    // covers layer names only.
    const SceneConfig layered("Play", {"Stage", "Hud"});
    EXPECT_EQ(layered.ParentSceneName(), "Stage");
    EXPECT_TRUE(layered.IsExistScene("Hud"));
    EXPECT_FALSE(layered.IsExistScene("Play"));
}

class EffectorTest : public test::WorldTest {};

TEST_F(EffectorTest, WithoutRoutineGoesStraightToComplete) {
    SceneChangeEffector effector;
    EXPECT_EQ(effector.GetState(), State::None);
    effector.Begin();
    EXPECT_TRUE(effector.IsComplate());
    effector.Initialize(engine::Routine());
    EXPECT_EQ(effector.GetState(), State::None);
}

TEST_F(EffectorTest, RoutineRunsOnceAndASecondBeginWhileDoingIsRefused) {
    SceneChangeEffector effector;
    effector.Initialize(Effect(2));
    effector.Begin();
    EXPECT_TRUE(effector.IsDoing());
    effector.Begin();
    EXPECT_THAT(log.Lines(), ElementsAre("effect begin", "[SceneChangeEffector] 既にエフェクトが実行中です"));
    EXPECT_EQ(log.Sink().Entries().back().level, engine::LogLevel::Warning);
    Tick();
    EXPECT_TRUE(effector.IsDoing());
    Tick();
    EXPECT_TRUE(effector.IsComplate());

    log.Clear();
    effector.Begin();  // the finished routine ends at once, without its effect
    EXPECT_TRUE(effector.IsComplate());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EffectorTest, EffectMayOutliveItsEffector) {
    {
        SceneChangeEffector effector;
        effector.Initialize(Effect(1));
        effector.Begin();
    }
    // The effector left its scope while the routine was waiting, yet the routine still runs to its
    // end, so an effect must not rely on the effector being alive.
    Tick(2);
    EXPECT_THAT(log.Lines(), ElementsAre("effect begin", "effect end"));
}

// OnBuild leaves the build open, so the tests decide when EndBuild comes; builds shows how often
// Build really got through to the hook.
class Probe : public TavikLib::SceneController {
public:
    bool forceBuilding = false;
    int builds = 0;
    bool IsBuilding() const override { return forceBuilding || SceneController::IsBuilding(); }

protected:
    void OnBuild() override { ++builds; }
};

class ControllerTest : public test::WorldTest {
protected:
    Probe* MakeProbe() { return engine::GameObject::Create("Probe")->AddComponent<Probe>(); }
};

TEST_F(ControllerTest, LifecycleFlags) {
    Probe* p = MakeProbe();  // no SceneManager: stays unregistered, nothing drives it
    EXPECT_FALSE(p->IsInitialized());
    p->Initialize();
    EXPECT_TRUE(p->IsInitialized());
    EXPECT_FALSE(p->IsBuildComplete());
    p->Build();
    EXPECT_TRUE(p->IsBuilding());
    p->Build();  // already building
    EXPECT_EQ(p->builds, 1);
    p->EndBuild();
    p->Active();
    EXPECT_TRUE(p->IsBuildComplete());
    EXPECT_FALSE(p->IsBuilding());
    p->Build();  // already built
    EXPECT_EQ(p->builds, 1);
    p->Initialize();  // a new initialisation clears the build
    EXPECT_FALSE(p->IsBuildComplete());
}

TEST_F(ControllerTest, BuildDoesNothingWhileAnOverriddenIsBuildingHolds) {
    Probe* p = MakeProbe();
    p->Initialize();
    p->forceBuilding = true;
    p->Build();
    EXPECT_EQ(p->builds, 0);
}

TEST_F(ControllerTest, EffectorsAreOptional) {
    Probe* p = MakeProbe();
    EXPECT_TRUE(p->IsEndChangeEffectorOut());
    EXPECT_TRUE(p->IsEndChangeEffectorIn());
    p->BeginChangeEffectorOut();  // nothing to begin
    EXPECT_EQ(p->ChangeEffectorOut(), nullptr);

    p->SetChangeEffectorIn(Effect(1));
    ASSERT_NE(p->ChangeEffectorIn(), nullptr);
    EXPECT_EQ(p->ChangeEffectorIn()->GetState(), State::None);
    // A missing effector counts as ended, but one that is set and not begun does not, so whoever
    // waits for the end must call Begin first.
    EXPECT_FALSE(p->IsEndChangeEffectorIn());
    p->BeginChangeEffectorIn();
    Tick();
    EXPECT_TRUE(p->IsEndChangeEffectorIn());
    EXPECT_EQ(p->GetSceneName(), p->gameObject().scene().Name());
}

}  // namespace
