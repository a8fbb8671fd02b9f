// The state dump: its fields, null where a part of the game does not exist in the run, and the
// service calls with their arguments as JSON values.

#include "app/skillet/tools/StateDump.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/ui/CanvasGroup.h"
#include "game/data/Progress.h"
#include "game/ui/StartTapSwipeGuide.h"
#include "game/ui/Window.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Checks the state dump by parsing its text back and comparing fields. A test ticks the world,
// tells the watcher of the frame and then dumps; the dump joins what the watcher has gathered with
// the world as it stands at the call, so an object can be changed and dumped again without another
// frame. No services are passed in, and service calls are checked apart from the dump, through
// DumpServiceCall.
Json Dump(const skillet::StateWatcher& watcher) {
    return Json::parse(skillet::StateDumpText(watcher, nullptr));
}

TEST(StateDumpTest, ServiceCallArgumentsAreJsonValues) {
    struct Case {
        const char* args;
        // Braces build an array here: {true} is [true] and {12} is [12]. Empty braces would give
        // null, hence Json::array() for a call without arguments.
        Json expected;
    };
    // Arguments are split at the comma, and a part becomes a boolean or a number only when the
    // whole of it is one: "12" gives 12, but "1800000 ms" and "0.5 1 0 1" stay strings.
    const Case cases[] = {
        {"", Json::array()},
        {"true", {true}},
        {"false", {false}},
        {"<set>", {"***"}},  // a credential never shows
        {"skillet-banner-android, BottomCenter", {"skillet-banner-android", "BottomCenter"}},
        {"unit, 0.5 1 0 1", {"unit", "0.5 1 0 1"}},
        {"12", {12}},
        {"1800000 ms", {"1800000 ms"}},
    };
    for (const Case& c : cases) {
        const Json call = Json::parse(skillet::DumpServiceCall(42, "ads", "Call", c.args));
        EXPECT_EQ(call["frame"], 42);
        EXPECT_EQ(call["call"], "Call");
        EXPECT_EQ(call["args"], c.expected) << c.args;
    }
}

TEST(StateDumpTest, FieldsThatDoNotExistYetAreNull) {
    test::TestWorld tw;
    skillet::StateWatcher watcher;
    // The builder makes no objects, so the scene counts as loaded while everything that would live
    // in it is absent.
    engine::Scenes::RegisterBuilder("MainGame", [](engine::Scene) {});
    engine::Scenes::LoadAdditive("MainGame");
    for (uint64_t frame = 0; frame < 3; ++frame) {
        tw.Tick();
        watcher.AfterFrame(frame);
    }
    // Loaded again: a second stage started.
    engine::Scenes::Unload("MainGame");
    tw.Tick();
    // The watcher is shown a frame without the scene before it is loaded again, which sets the
    // second start apart from the first.
    watcher.AfterFrame(3);
    engine::Scenes::LoadAdditive("MainGame");
    tw.Tick(2);
    // The dump's frame is the number given here, not a count of ticks: the world has ticked six
    // times by now and the dump says 4.
    watcher.AfterFrame(4);

    const Json dump = Dump(watcher);
    EXPECT_EQ(dump["frame"], 4);
    EXPECT_EQ(dump["stagesStarted"], 2);
    EXPECT_EQ(dump["scenes"], Json::array({"MainGame"}));
    // The key must be there and hold null. Asking contains first matters, since operator[] on a
    // const object may not be used with a missing key.
    for (const char* key : {"player", "cups", "popcorn", "goal", "result", "camera", "windows", "startGuideActive",
                            "userData", "ads", "analytics", "analyticsService", "attribution", "services"})
        EXPECT_TRUE(dump.contains(key) && dump[key].is_null()) << key;
    EXPECT_TRUE(dump["mainGame"]["sceneState"].is_null());

    // A watcher that was never told of a frame gives null, as 0 would mean the first frame.
    skillet::StateWatcher idle;
    EXPECT_TRUE(Dump(idle)["frame"].is_null());
}

TEST(StateDumpTest, WindowsAndTheStartGuideAsTheyStand) {
    test::TestWorld tw;
    // Windows wait inactive in the scene data; one is opened, one opened and closed, one untouched.
    auto window = [](const char* name) {
        engine::GameObject* root = engine::GameObject::Create(name);
        root->SetActive(false);
        auto* w = root->AddComponent<Game::Window>();
        w->SetParts(root->AddComponent<engine::CanvasGroup>(), nullptr, nullptr);
        return w;
    };
    window("PrivacyPolicyWindow")->Open(true);
    // Kept in a variable because it is opened only after the third window is made; the expected
    // list follows the order of making.
    Game::Window* closed = window("SettingWindow");
    window("OptoutWindow");
    closed->Open(true);
    closed->Close(true);

    // The bar lives apart from the guide's object, as scene data may have it.
    engine::GameObject* holder = engine::GameObject::Create("StartTapSwipeGuide");
    engine::GameObject* bar = engine::GameObject::Create("GuideBar");
    auto* guide = holder->AddComponent<Game::StartTapSwipeGuide>();
    guide->SetParts(bar, bar->CreateChild("GuideFinger"), 2.0f, 400.0f);
    tw.Tick();

    skillet::StateWatcher watcher;
    watcher.AfterFrame(0);
    Json dump = Dump(watcher);
    // Both the closed and the untouched window are inactive; only the state, Close against None,
    // tells them apart.
    const Json expected = Json::array({
        {{"name", "PrivacyPolicyWindow"}, {"state", "Open"}, {"active", true}},
        {{"name", "SettingWindow"}, {"state", "Close"}, {"active", false}},
        {{"name", "OptoutWindow"}, {"state", "None"}, {"active", false}},
    });
    EXPECT_EQ(dump["windows"], expected);
    EXPECT_EQ(dump["startGuideActive"], true);

    guide->Hide();
    // Neither a tick nor AfterFrame comes in between, so the guide is read at the moment of the
    // dump.
    EXPECT_EQ(Dump(watcher)["startGuideActive"], false);
    // A guide on an inactive object does not show, whatever its bar says.
    guide->SetGuideActive(true);
    // Showing again is checked first, so that the false below can come only from the holder being
    // inactive.
    EXPECT_EQ(Dump(watcher)["startGuideActive"], true);
    holder->SetActive(false);
    EXPECT_EQ(Dump(watcher)["startGuideActive"], false);
}

TEST(StateDumpTest, TheProgressAsItStandsAndNoHudWithoutOne) {
    test::TestWorld tw;
    skillet::StateWatcher watcher;
    watcher.AfterFrame(0);
    const Json first = Dump(watcher);
    // The stage number is one more than the stages finished: 0 gives 1 here, and 4 gives 5 below.
    EXPECT_EQ(first["progress"], Json::parse(R"({"stageNumber": 1, "stagesFinished": 0, "bests": [],
                                                  "stageId": null, "mapId": null})"));
    EXPECT_TRUE(first.contains("hud") && first["hud"].is_null());

    // The bests are given with stage 7 before stage 2 and come out by rising stage id; a score
    // below zero is kept as it is.
    Game::Progress::Set({.stagesFinished = 4, .bests = {{7, 120}, {2, -5}}});
    EXPECT_EQ(Dump(watcher)["progress"],
              Json::parse(R"({"stageNumber": 5, "stagesFinished": 4, "stageId": null, "mapId": null,
                              "bests": [{"stageId": 2, "score": -5}, {"stageId": 7, "score": 120}]})"));
}

}  // namespace
