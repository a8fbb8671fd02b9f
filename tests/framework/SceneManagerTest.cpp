/*
 * Runs scene changes frame by frame through the real manager and compares the log with the
 * expected order of steps and hooks. Tests describe layers in specs, let SetUpWorld load the
 * manager, then request a change and tick. A full change plays the out-effects, unloads dropped
 * layers, resets kept ones, loads new ones, then initialises, builds, activates and plays the
 * in-effects, with the begin and end listeners around it. SetUpWorld clears the log last, so a
 * test that makes a second change clears it again to see that change alone. Other tests cover
 * refused, held and broken-off changes.
 */
#include "SceneKit.h"

#include "engine/core/Scenes.h"
#include "framework/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using TavikLib::SceneConfig;
using TavikLib::SceneManager;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using Lines = std::vector<std::string>;

// The tail of a change: initialise, build and activate the given layers without effects.
Lines InitBuildActivate(const Lines& layers) {
    // Valid only for freshly loaded layers that build within OnBuild: a kept layer gets no
    // OnInitialize or OnBuild, and a build over frames would add an EndBuild line before the
    // activation. Each phase covers every layer before the next begins. The second initialisation
    // heading has no hooks under it, because the first pass has already initialised all of them.
    Lines out{"[SceneManager] シーン初期化(OnInitialize)"};
    for (const auto& l : layers) out.push_back("hook " + l + ".OnInitialize");
    out.push_back("[SceneManager] 未初期化シーンの初期化開始(OnInitialize)");
    out.push_back("[SceneManager] 未構築シーンの構築開始(OnBuild)");
    for (const auto& l : layers) out.push_back("hook " + l + ".OnBuild");
    out.push_back("[SceneManager] シーンのアクティブ化開始");
    for (const auto& l : layers) out.push_back("hook " + l + ".OnActive");
    return out;
}

Lines Concat(std::initializer_list<Lines> parts) {
    Lines out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class SceneManagerTest : public test::SceneWorldTest {};

TEST_F(SceneManagerTest, FirstChangeLoadsInitialisesBuildsAndActivatesInOneFrame) {
    specs["Preload"] = {};
    SetUpWorld({SceneConfig("Preload"), SceneConfig("MainGame")});
    EXPECT_TRUE(SceneManager::IsInitialized());
    EXPECT_FALSE(manager->GetActiveSceneControllers().has_value());
    EXPECT_EQ(manager->SearchActiveParentSceneController(), nullptr);

    ASSERT_TRUE(ChangeAndWait("Preload"));

    EXPECT_THAT(
        LogLines(),
        ElementsAreArray(Concat({
            {"[SceneManager] Preload シーンへ切り替えます", "listener begin", "[SceneManager] 新規シーンの追加開始",
             "[SceneManager] Preload シーン追加", "hook Preload.OnAwake", "[SceneManager] 新規シーンの追加終了"},
            InitBuildActivate({"Preload"}),
            {"[SceneManager] NextシーンのIN演出開始", "[SceneManager] NextシーンのIN演出終了",
             "[SceneManager] シーン切り替え done", "listener end"},
        })));
    test::RecordingController* preload = Controller("Preload");
    ASSERT_NE(preload, nullptr);
    // Update runs before routines resume: one OnUpdate came before the initialisation, and
    // EndBuild inside OnBuild let the change finish in the frame the scene loaded.
    EXPECT_EQ(preload->updatesBeforeInitialize, 1);
    EXPECT_EQ(endFrame, preload->awakeFrame);
    EXPECT_TRUE(preload->IsInitialized());
    EXPECT_TRUE(preload->IsBuildComplete());
    EXPECT_FALSE(preload->IsBuilding());
    EXPECT_EQ(engine::Scenes::GetActive().Name(), "Preload");
    EXPECT_EQ(manager->SearchActiveParentSceneController(), preload);
    ASSERT_TRUE(manager->GetActiveSceneControllers().has_value());
    EXPECT_EQ(manager->GetActiveSceneControllers()->size(), 1u);
    EXPECT_EQ(manager->ActiveSceneConfig()->sceneKeyName, "Preload");
}

TEST_F(SceneManagerTest, BuildOverFramesHoldsTheChangeUntilEndBuild) {
    specs["A"] = {.buildFrames = 3};
    SetUpWorld({SceneConfig("A")});
    ASSERT_TRUE(ChangeAndWait("A"));
    test::RecordingController* a = Controller("A");
    ASSERT_NE(a, nullptr);
    // OnBuild sets the counter to 3 in the load frame, after that frame's update has passed. The
    // next three updates take it to 2, 1 and 0, and the last calls EndBuild; the routine resumes
    // later in that same frame and finishes the change, so the distance is 3 and not 4.
    EXPECT_EQ(endFrame, a->awakeFrame + 3);
    // LogLines returns a copy, so both iterators have to come from this one kept list to be
    // comparable.
    const Lines lines = LogLines();
    const auto endBuild = std::find(lines.begin(), lines.end(), "hook A.EndBuild");
    const auto activate = std::find(lines.begin(), lines.end(), "[SceneManager] シーンのアクティブ化開始");
    ASSERT_NE(endBuild, lines.end());
    EXPECT_LT(endBuild, activate);
}

TEST_F(SceneManagerTest, ChangeFromOneLayerToAnotherPlaysOutEffectAndUnloadsBeforeLoading) {
    specs["A"] = {.inFrames = 1, .outFrames = 2};
    specs["B"] = {};
    SetUpWorld({SceneConfig("A"), SceneConfig("B")});
    ASSERT_TRUE(ChangeAndWait("A"));
    const Lines firstTail{"[SceneManager] NextシーンのIN演出開始",
                          "effect A.in begin",
                          "effect A.in end",
                          "[SceneManager] NextシーンのIN演出終了",
                          "[SceneManager] シーン切り替え done",
                          "listener end"};
    const Lines first = LogLines();
    ASSERT_GE(first.size(), firstTail.size());
    EXPECT_EQ(Lines(first.end() - long(firstTail.size()), first.end()), firstTail);
    log.Clear();

    // A's out-effect, OnTerminate and OnDestroy all come before B is even added, so the two layers
    // are never alive together. The log does not show the effect's length: A.out waits two frames
    // between its lines.
    ASSERT_TRUE(ChangeAndWait("B"));

    EXPECT_THAT(
        LogLines(),
        ElementsAreArray(Concat({
            {"[SceneManager] B シーンへ切り替えます", "listener begin", "[SceneManager] PrevシーンのOUT演出開始",
             "effect A.out begin", "effect A.out end", "[SceneManager] PrevシーンのOUT演出終了",
             "[SceneManager] Prevシーンの削除開始", "[SceneManager] A シーン削除", "hook A.OnTerminate",
             "hook A.OnDestroy", "[SceneManager] Prevシーンの削除終了", "[SceneManager] 新規シーンの追加開始",
             "[SceneManager] B シーン追加", "hook B.OnAwake", "[SceneManager] 新規シーンの追加終了"},
            InitBuildActivate({"B"}),
            {"[SceneManager] NextシーンのIN演出開始", "[SceneManager] NextシーンのIN演出終了",
             "[SceneManager] シーン切り替え done", "listener end"},
        })));
    EXPECT_FALSE(SceneManager::IsExistScene("A"));
    EXPECT_EQ(manager->SearchSceneController("A"), nullptr);
    EXPECT_EQ(engine::Scenes::GetActive().Name(), "B");
    EXPECT_EQ(manager->GetActiveSceneControllers()->size(), 1u);
}

TEST_F(SceneManagerTest, LayersAbToBcKeepBResetAndAddC) {
    specs["A"] = {.outFrames = 1};
    specs["B"] = {.inFrames = 1, .outFrames = 1};
    specs["C"] = {.inFrames = 1};
    SetUpWorld({SceneConfig("AB", {"A", "B"}), SceneConfig("BC", {"B", "C"})});
    ASSERT_TRUE(ChangeAndWait("AB"));
    // A Ref turns false once its object is destroyed, so it can later prove that B is the same
    // living controller and not a rebuilt one.
    const engine::Ref<test::RecordingController> b(Controller("B"));
    ASSERT_TRUE(b);
    EXPECT_EQ(engine::Scenes::GetActive().Name(), "A");
    log.Clear();

    // B is in both configurations: it plays its out-effect with A, but is then reset instead of
    // unloaded and gets neither OnInitialize nor OnBuild again, only OnActive. Both out-effects
    // begin before either ends, so they run side by side and the change waits for both.
    ASSERT_TRUE(ChangeAndWait("BC"));

    // B's in-effect ran at the end of the previous change: begun again, it ends at once.
    EXPECT_THAT(
        LogLines(),
        ElementsAre("[SceneManager] BC シーンへ切り替えます", "listener begin",
                    "[SceneManager] PrevシーンのOUT演出開始", "effect A.out begin", "effect B.out begin",
                    "effect A.out end", "effect B.out end", "[SceneManager] PrevシーンのOUT演出終了",
                    "[SceneManager] Prevシーンの削除開始", "[SceneManager] A シーン削除", "hook A.OnTerminate",
                    "hook A.OnDestroy", "[SceneManager] Prevシーンの削除終了", "hook B.OnReset",
                    "[SceneManager] 新規シーンの追加開始", "[SceneManager] C シーン追加", "hook C.OnAwake",
                    "[SceneManager] 新規シーンの追加終了", "[SceneManager] シーン初期化(OnInitialize)",
                    "hook C.OnInitialize", "[SceneManager] 未初期化シーンの初期化開始(OnInitialize)",
                    "[SceneManager] 未構築シーンの構築開始(OnBuild)", "hook C.OnBuild",
                    "[SceneManager] シーンのアクティブ化開始", "hook B.OnActive", "hook C.OnActive",
                    "[SceneManager] NextシーンのIN演出開始", "effect C.in begin", "effect C.in end",
                    "[SceneManager] NextシーンのIN演出終了", "[SceneManager] シーン切り替え done", "listener end"));
    EXPECT_TRUE(b);
    EXPECT_EQ(manager->SearchSceneController("B"), b.Get());
    EXPECT_EQ(engine::Scenes::GetActive().Name(), "B");
    EXPECT_EQ(manager->SearchActiveParentSceneController(), b.Get());
    const auto active = manager->GetActiveSceneControllers();
    ASSERT_TRUE(active.has_value());
    ASSERT_EQ(active->size(), 2u);
    // Controllers are listed in the layer order of the configuration, so the kept B stands before
    // the new C; the size check above must hold before indexing.
    EXPECT_EQ((*active)[0].Get(), b.Get());
    EXPECT_EQ((*active)[1].Get(), manager->SearchSceneController("C"));
}

TEST_F(SceneManagerTest, ReloadUnloadsEveryLayerAndBuildsFreshControllers) {
    // An in-effect of 0 frames still gives the controller an effector, because only a negative
    // length leaves it out; its begin and end lines therefore appear with no wait between them.
    specs["A"] = {.inFrames = 0, .outFrames = 1};
    SetUpWorld({SceneConfig("A")});
    ASSERT_TRUE(ChangeAndWait("A"));
    const engine::Ref<test::RecordingController> old(Controller("A"));
    log.Clear();

    // A reload has no key and no switching line, and unlike a change to the same configuration it
    // does not end at once: A is unloaded and loaded anew. ChangeAndWait takes a key, so the wait
    // is written out.
    ASSERT_TRUE(SceneManager::ReloadScene());
    ASSERT_TRUE(tw.TickUntil([] { return !SceneManager::IsDoingSceneChange(); }));

    EXPECT_THAT(LogLines(),
                ElementsAreArray(Concat({
                    {"listener begin", "[SceneManager] PrevシーンのOUT演出開始", "effect A.out begin",
                     "effect A.out end", "[SceneManager] PrevシーンのOUT演出終了",
                     "[SceneManager] Prevシーンの削除開始", "[SceneManager] A シーン削除", "hook A.OnTerminate",
                     "hook A.OnDestroy", "[SceneManager] Prevシーンの削除終了", "[SceneManager] 新規シーンの追加開始",
                     "[SceneManager] A シーン追加", "hook A.OnAwake", "[SceneManager] 新規シーンの追加終了"},
                    InitBuildActivate({"A"}),
                    {"[SceneManager] NextシーンのIN演出開始", "effect A.in begin", "effect A.in end",
                     "[SceneManager] NextシーンのIN演出終了", "[SceneManager] シーン切り替え done", "listener end"},
                })));
    EXPECT_FALSE(old);
    test::RecordingController* fresh = Controller("A");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsBuildComplete());
    EXPECT_EQ(manager->GetActiveSceneControllers()->size(), 1u);
}

TEST_F(SceneManagerTest, RequestsDuringAChangeAreRefusedAndNotQueued) {
    // The three-frame in-effect keeps the change running after the single Tick, so the requests
    // below meet it midway.
    specs["A"] = {.inFrames = 3};
    specs["B"] = {};
    SetUpWorld({SceneConfig("A"), SceneConfig("B")});
    ASSERT_TRUE(SceneManager::ChangeScene("A"));
    Tick();
    ASSERT_TRUE(SceneManager::IsDoingSceneChange());

    struct Case {
        const char* what;
        std::function<bool()> request;
        std::vector<std::string> lines;
    };
    // Both changes give the same warning, known key or not, because the running change is checked
    // before the key is looked up. A reload is refused without a line.
    const std::vector<Case> cases = {
        {"change to a known key",
         [] { return SceneManager::ChangeScene("B"); },
         {"[SceneManager] シーン切り替え中にシーン切り替えが呼ばれました sceneKeyName:B "}},
        {"change to an unknown key",
         [] { return SceneManager::ChangeScene("Nope"); },
         {"[SceneManager] シーン切り替え中にシーン切り替えが呼ばれました sceneKeyName:Nope "}},
        {"reload", [] { return SceneManager::ReloadScene(); }, {}},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_FALSE(c.request()) << c.what;
        EXPECT_EQ(LogLines(), c.lines) << c.what;
        // The reload case leaves the log empty, and front() on an empty list would be undefined.
        if (!c.lines.empty()) {
            EXPECT_EQ(log.Sink().Entries().front().level, engine::LogLevel::Warning) << c.what;
        }
    }

    ASSERT_TRUE(tw.TickUntil([] { return !SceneManager::IsDoingSceneChange(); }));
    Tick(3);
    EXPECT_EQ(manager->ActiveSceneConfig()->sceneKeyName, "A");
    EXPECT_FALSE(SceneManager::IsExistScene("B"));
}

TEST_F(SceneManagerTest, UnknownKeyIsRefusedWithoutListeners) {
    specs["A"] = {};
    SetUpWorld({SceneConfig("A")});
    EXPECT_FALSE(SceneManager::ChangeScene("Nope"));
    EXPECT_THAT(LogLines(), ElementsAre("[SceneManager] SceneConfigが取得出来ませんでした sceneKeyName:Nope "));
    EXPECT_EQ(log.Sink().Entries().front().level, engine::LogLevel::Info);
    EXPECT_FALSE(SceneManager::IsDoingSceneChange());
    EXPECT_EQ(manager->ActiveSceneConfig(), nullptr);
}

TEST_F(SceneManagerTest, ChangeToTheActiveLayersCompletesAtOnce) {
    specs["A"] = {.inFrames = 1, .outFrames = 1};
    // AlsoA has another key but the same layer, to show that the layers decide whether there is
    // anything to change, not the key.
    SetUpWorld({SceneConfig("A"), SceneConfig("AlsoA", {"A"})});
    ASSERT_TRUE(ChangeAndWait("A"));
    const engine::Ref<test::RecordingController> a(Controller("A"));

    for (const char* key : {"A", "AlsoA"}) {
        log.Clear();
        EXPECT_TRUE(SceneManager::ChangeScene(key)) << key;
        // Both listeners have run before ChangeScene returns, so a caller must set up its state
        // before the call. A's effects are not played although it has both.
        EXPECT_FALSE(SceneManager::IsDoingSceneChange()) << key;
        EXPECT_THAT(LogLines(), ElementsAre("[SceneManager] " + std::string(key) + " シーンへ切り替えます",
                                            "listener begin", "listener end"))
            << key;
        Tick(2);
        EXPECT_TRUE(a) << key;
    }
    // The routine ends before it takes the new configuration.
    EXPECT_EQ(manager->ActiveSceneConfig()->sceneKeyName, "A");
}

TEST_F(SceneManagerTest, ReloadWithoutActiveConfigurationIsRefused) {
    SetUpWorld({SceneConfig("A")});
    EXPECT_FALSE(SceneManager::ReloadScene());
    EXPECT_THAT(LogLines(), ElementsAre("[SceneManager] シーンが存在していない状態でリロードされようとしています"));
    EXPECT_EQ(log.Sink().Entries().front().level, engine::LogLevel::Warning);
}

TEST_F(SceneManagerTest, SecondControllerInASceneIsRefusedAndNeverDriven) {
    specs["D"] = {.controllers = 2};
    SetUpWorld({SceneConfig("D")});
    ASSERT_TRUE(ChangeAndWait("D"));
    // The duplicate is reported before its own OnAwake, which still runs; after that it gets none
    // of the initialise, build or activate hooks, as the tail names D alone.
    EXPECT_THAT(LogLines(),
                ElementsAreArray(Concat({
                    {"[SceneManager] D シーンへ切り替えます", "listener begin", "[SceneManager] 新規シーンの追加開始",
                     "[SceneManager] D シーン追加", "hook D.OnAwake", "SceneControllerの二重登録を検知しました",
                     "hook D#2.OnAwake", "[SceneManager] 新規シーンの追加終了"},
                    InitBuildActivate({"D"}),
                    {"[SceneManager] NextシーンのIN演出開始", "[SceneManager] NextシーンのIN演出終了",
                     "[SceneManager] シーン切り替え done", "listener end"},
                })));
    EXPECT_EQ(manager->GetActiveSceneControllers()->size(), 1u);
    EXPECT_EQ(manager->SearchSceneController("D")->gameObject().name(), "DController");
}

TEST_F(SceneManagerTest, EndListenerMayRequestTheNextChange) {
    specs["A"] = {};
    specs["B"] = {};
    SetUpWorld({SceneConfig("A"), SceneConfig("B")});
    bool chained = false;
    bool accepted = false;
    manager->OnEndChangeSceneListener += [&] {
        // The end of B's change calls this listener too. Without the guard it would ask for B
        // again, which is then active, so that change would end at once and call the listener once
        // more without end.
        if (chained) return;
        chained = true;
        // Accepted only because the finished change no longer counts as running when its end
        // listeners are called.
        accepted = SceneManager::ChangeScene("B");
    };
    ASSERT_TRUE(SceneManager::ChangeScene("A"));
    ASSERT_TRUE(tw.TickUntil([&] { return chained && !SceneManager::IsDoingSceneChange(); }));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(manager->ActiveSceneConfig()->sceneKeyName, "B");
    EXPECT_NE(Controller("B"), nullptr);
    EXPECT_FALSE(SceneManager::IsExistScene("A"));
}

TEST_F(SceneManagerTest, DestroyedManagerStopsItsChange) {
    specs["A"] = {};
    specs["B"] = {.inFrames = 5};
    SetUpWorld({SceneConfig("A"), SceneConfig("B")});
    ASSERT_TRUE(ChangeAndWait("A"));
    // The change to the active key ends inside ChangeScene; its end listener starts the next.
    bool chained = false;
    manager->OnEndChangeSceneListener += [&] {
        if (chained) return;
        chained = true;
        SceneManager::ChangeScene("B");
    };
    ASSERT_TRUE(SceneManager::ChangeScene("A"));
    ASSERT_TRUE(chained);
    // B was started inside the outer ChangeScene call, so that call must not clear the running
    // state on its way out.
    ASSERT_TRUE(SceneManager::IsDoingSceneChange());
    // Two frames are too few for B's five-frame in-effect, so the change is still open when the
    // manager goes; the ten after it would be enough to finish.
    Tick(2);
    engine::Object::Destroy(manager);
    Tick(10);  // the routine must not run on: it would use the destroyed manager
    EXPECT_EQ(SceneManager::Instance(), nullptr);
    const Lines lines = LogLines();
    // The one line is from the first change to A. The change to the active A ends without writing
    // it, so a second could only come from B.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[SceneManager] シーン切り替え done"), 1);
}

TEST_F(SceneManagerTest, LayerWithoutControllerIsReportedAndHoldsTheChange) {
    specs["A"] = {};
    SetUpWorld({SceneConfig("Empty"), SceneConfig("A")});
    ASSERT_TRUE(SceneManager::ChangeScene("Empty"));
    Tick(10);
    // Ten frames of waiting give one error, not one per frame. The change stays open, so a layer
    // without a controller blocks requests for other scenes while it waits.
    EXPECT_TRUE(SceneManager::IsDoingSceneChange());
    const auto errors = log.Sink().Lines(engine::LogLevel::Error);
    EXPECT_THAT(errors, ElementsAre("[SceneManager] No SceneController is registered for scene 'Empty'; the change "
                                    "waits for one"));
    EXPECT_FALSE(SceneManager::ChangeScene("A"));
}

TEST_F(SceneManagerTest, ControllerCreatedBeforeInitializeIsReportedAndNotRegistered) {
    specs["A"] = {};
    // The manager is loaded but has no configurations yet. Initialize has to come before a layer
    // scene loads, or that scene's controller is not registered.
    SetUpWorld({SceneConfig("A")}, /*initialize=*/false);
    engine::Scenes::LoadAdditive("A");
    Tick();
    EXPECT_THAT(LogLines(), ElementsAre("[SceneManager] SceneController of scene 'A' created before Initialize; not "
                                        "registered",
                                        "hook A.OnAwake"));
    EXPECT_EQ(manager->SearchSceneController("A"), nullptr);
}

TEST_F(SceneManagerTest, SceneOperationsFollowTheEngineScenes) {
    specs["A"] = {};
    SetUpWorld({SceneConfig("A")});
    EXPECT_FALSE(SceneManager::IsExistScene("A"));
    SceneManager::AddScene("A");
    EXPECT_TRUE(SceneManager::IsExistScene("A"));  // valid while on its way in
    EXPECT_FALSE(SceneManager::GetSceneByName("A").IsLoaded());
    Tick();
    // IsExistScene is true from the request to the completed unload, so code that needs the
    // scene's objects has to ask IsLoaded.
    EXPECT_TRUE(SceneManager::GetSceneByName("A").IsLoaded());
    SceneManager::UnloadScene("A");
    EXPECT_TRUE(SceneManager::IsExistScene("A"));  // and on its way out
    Tick();
    EXPECT_FALSE(SceneManager::IsExistScene("A"));
    EXPECT_NE(SceneManager::SearchSceneConfig("A"), nullptr);
    EXPECT_EQ(SceneManager::SearchSceneConfig("a"), nullptr);
}

// Built on the plain world, so no GameWorld is loaded and the static calls find no instance.
class SceneManagerWithoutInstanceTest : public test::WorldTest {};

TEST_F(SceneManagerWithoutInstanceTest, StaticOperationsRefuseWithAnError) {
    EXPECT_FALSE(SceneManager::Initialize({SceneConfig("A")}));
    EXPECT_FALSE(SceneManager::ChangeScene("A"));
    EXPECT_FALSE(SceneManager::ReloadScene());
    // The queries answer false or null without logging an error; the list below holds only the
    // three operations.
    EXPECT_FALSE(SceneManager::IsInitialized());
    EXPECT_FALSE(SceneManager::IsDoingSceneChange());
    EXPECT_EQ(SceneManager::SearchSceneConfig("A"), nullptr);
    EXPECT_THAT(log.Sink().Lines(engine::LogLevel::Error),
                ElementsAre("[SceneManager] Initialize: no SceneManager is loaded",
                            "[SceneManager] ChangeScene: no SceneManager is loaded",
                            "[SceneManager] ReloadScene: no SceneManager is loaded"));
}

}  // namespace
