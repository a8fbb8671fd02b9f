// The testers' input file: reading it (with malformed events), playing it frame by frame,
// taps on UI objects, and recording a session that replays the same.

#include "app/skillet/tools/InputRecorder.h"
#include "app/skillet/tools/InputScript.h"
#include "platform/headless/LocalFileSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdl/PointerTracker.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using skillet::InputEvent;
using Kind = skillet::InputEvent::Kind;
using engine::TouchPhase;

namespace {

// The error lines are asserted through a capture; the console stays quiet.
class InputScriptTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    // The console switch is static and outlives the fixture, so it is turned back on here;
    // otherwise tests run later in the same process would stay silent too.
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
};

// The file lists frames 10, 2, 5, 2 and the parser must return 2, 2, 5, 10. The sort has to be
// stable: "down" stands before "tap" in the file, so it stays first within frame 2.
TEST_F(InputScriptTest, ReadsEventsInFrameOrder) {
    engine::ScopedLogCapture log;
    const auto events = skillet::ParseInputScript(R"({"events": [
        {"frame": 10, "up": true},
        {"frame": 2, "down": [360, 300.5]},
        {"frame": 5, "move": [400, 300]},
        {"frame": 2, "tap": "PrivacyPolicyWindow/OKButton"}
    ]})",
                                                  "in.json");
    EXPECT_TRUE(log.Lines().empty());
    // ASSERT rather than EXPECT: the indexing below would read past the end of a shorter result.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].frame, 2u);
    EXPECT_EQ(events[0].kind, Kind::Down);
    EXPECT_EQ(events[0].position, glm::vec2(360, 300.5f));
    EXPECT_EQ(events[1].kind, Kind::Tap);  // same frame: file order
    EXPECT_EQ(events[1].target, "PrivacyPolicyWindow/OKButton");
    EXPECT_EQ(events[2].kind, Kind::Move);
    EXPECT_EQ(events[3].kind, Kind::Up);
    EXPECT_EQ(events[3].frame, 10u);
}

TEST_F(InputScriptTest, MalformedEventsGetOneLineEachAndAreLeftOut) {
    struct Case {
        const char* event;
        const char* line;
    };
    // Each event breaks one rule, so exactly one reason is expected. A negative and a fractional
    // frame share a message, and "up": false counts as a malformed action, not as a missing one.
    const Case cases[] = {
        {R"(42)", "[InputScript] event 0 left out, not an object: in.json"},
        {R"({"down": [1, 2]})", "[InputScript] event 0 left out, no \"frame\": in.json"},
        {R"({"frame": -1, "up": true})",
         "[InputScript] event 0 left out, \"frame\" is not a whole number from 0: in.json"},
        {R"({"frame": 1.5, "up": true})",
         "[InputScript] event 0 left out, \"frame\" is not a whole number from 0: in.json"},
        {R"({"frame": 1})", "[InputScript] event 0 left out, no action (down, move, up or tap): in.json"},
        {R"({"frame": 1, "down": [1, 2], "up": true})",
         "[InputScript] event 0 left out, more than one action: in.json"},
        {R"({"frame": 1, "down": [1]})", "[InputScript] event 0 left out, \"down\" is not [x, y]: in.json"},
        {R"({"frame": 1, "move": ["a", 2]})", "[InputScript] event 0 left out, \"move\" is not [x, y]: in.json"},
        {R"({"frame": 1, "up": false})", "[InputScript] event 0 left out, \"up\" is not true: in.json"},
        {R"({"frame": 1, "tap": ""})", "[InputScript] event 0 left out, \"tap\" is not a name: in.json"},
        {R"({"frame": 1, "up": true, "finger": 2})", "[InputScript] event 0 left out, unknown key \"finger\": in.json"},
    };
    for (const Case& c : cases) {
        // A fresh capture per case, so that one case's line cannot show up in the next comparison.
        engine::ScopedLogCapture log;
        // The bad event goes first, which is why every expected line says "event 0"; the valid one
        // after it shows that reading goes on past the fault.
        const std::string text = std::string(R"({"events": [)") + c.event + R"(, {"frame": 3, "up": true}]})";
        const auto events = skillet::ParseInputScript(text, "in.json");
        ASSERT_EQ(events.size(), 1u) << c.event;  // the good event stays
        EXPECT_EQ(events[0].frame, 3u);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line}) << c.event;
    }
}

// Faults in the file as a whole: unlike a malformed event, which costs only itself, these leave no
// events at all.
TEST_F(InputScriptTest, BrokenFilesGiveOneLineAndNoEvents) {
    struct Case {
        const char* text;
        const char* line;
    };
    // The first text is 12 bytes long, so "byte 12" is the point where it ends. 1e400 is beyond
    // the range of a double (about 1.8e308) and refuses the whole file, although only one event
    // holds it.
    const Case cases[] = {
        {R"({"events": [)",
         "[InputScript] input file refused: in.json: not valid JSON: the text ends early, at byte 12"},
        {"", "[InputScript] input file refused: in.json: the file is empty"},
        {R"({"events": [{"frame": 1e400, "up": true}]})",
         "[InputScript] input file refused: in.json: not valid JSON: the number at 'events[0].frame' is too large"},
        {R"([])", "[InputScript] input file has no \"events\" array: in.json"},
        {R"({"events": {}})", "[InputScript] input file has no \"events\" array: in.json"},
    };
    for (const Case& c : cases) {
        engine::ScopedLogCapture log;
        EXPECT_TRUE(skillet::ParseInputScript(c.text, "in.json").empty()) << c.text;
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line}) << c.text;
    }
    // The brackets balance, so the depth of 200 against the limit of 128 is the only thing wrong
    // with this text.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    {
        engine::ScopedLogCapture log;
        EXPECT_TRUE(skillet::ParseInputScript(deep, "in.json").empty());
        EXPECT_EQ(log.Lines(),
                  std::vector<std::string>{"[InputScript] input file refused: in.json: nested deeper than 128 levels"});
    }
    // Made after the block above has closed its own capture, so only the line about the unreadable
    // file is compared. That line ends with the system's wording for a missing file.
    engine::ScopedLogCapture log;
    platform::LocalFileSystem files;
    EXPECT_TRUE(skillet::LoadInputScript(files, "/nonexistent/in.json").empty());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"[InputScript] cannot read input file: /nonexistent/in.json (open: "
                                                    "No such file or directory)"});
}

// One Poll is one frame, counted from 0. Frame 3 has no event, but the finger is still down from
// frame 1, so the player must report it as Stationary rather than drop it.
TEST_F(InputScriptTest, PlayerAppliesEachEventInTheTickOfItsFrame) {
    skillet::InputScriptPlayer player(skillet::ParseInputScript(
        R"({"events": [{"frame": 1, "down": [10, 20]}, {"frame": 2, "move": [30, 20]}, {"frame": 4, "up": true}]})",
        "in.json"));
    // Indexed by frame - 1: frame 1 is expected[0], the press, and frame 4 is expected[3], the
    // lift.
    const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended};
    EXPECT_TRUE(player.Poll().touches.empty());  // frame 0
    for (int frame = 1; frame <= 4; ++frame) {
        const auto state = player.Poll();
        ASSERT_EQ(state.touches.size(), 1u) << frame;
        EXPECT_EQ(state.touches[0].fingerId, 0);
        EXPECT_EQ(state.touches[0].phase, expected[frame - 1]) << frame;
    }
    // Frame 5: the Ended touch is reported for one frame only, then the finger is gone.
    EXPECT_TRUE(player.Poll().touches.empty());
}

class TapTest : public test::WorldTest {
protected:
    // Makes a 100 x 50 rectangle at `anchor`, as a root object when `parent` is null. No button
    // component is added: a tap needs just the name, the active state and the rectangle.
    engine::GameObject* Button(engine::GameObject* parent, const char* name, glm::vec2 anchor) {
        engine::GameObject* go = parent ? parent->CreateChild(name) : engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>()->SetFixed(anchor, {100, 50});
        return go;
    }
};

TEST_F(TapTest, TapsTheCentreOfTheOneActiveMatch) {
    engine::GameObject* window = Button(nullptr, "PrivacyPolicyWindow", {0.5f, 0.5f});
    // Stretching replaces the fixed rectangle, so the child anchors below are fractions of the
    // window's full area.
    window->GetComponent<engine::RectTransform>()->SetStretch();
    Button(window, "OKButton", {0.5f, 0.25f});
    engine::GameObject* other = Button(nullptr, "OptOutWindow", {0.5f, 0.5f});
    other->GetComponent<engine::RectTransform>()->SetStretch();
    // Shares its name with the first window's button but starts inactive, which leaves "OKButton"
    // with one active match until it is switched on further down.
    Button(other, "OKButton", {0.25f, 0.25f})->SetActive(false);
    Tick();
    // Drops whatever the setup and the tick logged, so the checks below see the player's lines
    // only.
    log.Clear();

    skillet::InputScriptPlayer player(skillet::ParseInputScript(R"({"events": [
        {"frame": 0, "tap": "PrivacyPolicyWindow/OKButton"},
        {"frame": 3, "tap": "OKButton"},
        {"frame": 4, "tap": "Missing"}
    ]})",
                                                                "in.json"));
    auto state = player.Poll();
    ASSERT_EQ(state.touches.size(), 1u);
    EXPECT_EQ(state.touches[0].phase, TouchPhase::Began);
    // The anchor (0.5, 0.25) on a 720 x 1280 area: 0.5 * 720 = 360 and 0.25 * 1280 = 320.
    EXPECT_EQ(state.touches[0].position, glm::vec2(360, 320));
    // A tap takes two frames: pressed in its own frame, lifted in the next, with no separate "up"
    // event in the script.
    state = player.Poll();
    ASSERT_EQ(state.touches.size(), 1u);
    EXPECT_EQ(state.touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(player.Poll().touches.empty());
    // The inactive OKButton does not count: one match by name.
    EXPECT_EQ(player.Poll().touches.size(), 1u);
    // Still empty although the script names "Missing": a target is looked up when its frame is
    // polled, not when the script is parsed.
    EXPECT_TRUE(log.Lines().empty());
    // Frame 4, where the tap on "Missing" fails; its line is checked at the end together with the
    // ambiguous one.
    player.Poll();

    // Two active matches, or none: one line, no tap.
    other->Find("OKButton")->SetActive(true);
    // A new player counts from frame 0 again, hence "frame 0" in its line.
    skillet::InputScriptPlayer twice(
        skillet::ParseInputScript(R"({"events": [{"frame": 0, "tap": "OKButton"}]})", "in.json"));
    EXPECT_TRUE(twice.Poll().touches.empty());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "[InputScript] tap at frame 4: no active UI object \"Missing\"",
                               "[InputScript] tap at frame 0: 2 active UI objects match \"OKButton\"",
                           }));
}

// Polls a live pointer through the recorder, writes the recorded events as script text, parses
// that text again and expects the player to give the same touches frame by frame.
TEST(InputRecorderTest, RecordedSessionReplaysTheSameTouches) {
    platform::PointerTracker live;
    skillet::InputRecorder recorder(&live);
    std::vector<engine::InputState> seen;
    // Polling goes through the recorder, not the tracker, so `seen` holds exactly the states of
    // the frames being recorded.
    auto frame = [&] { seen.push_back(recorder.Poll()); };
    frame();
    live.MouseDown({100, 200});
    frame();
    live.MouseMove({110, 200});
    frame();
    // A frame without input while the button is held: the replay has to reproduce it from the gap
    // between events.
    frame();
    live.MouseMove({150, 210});
    live.MouseUp({160, 210});  // moved and lifted within one frame
    frame();
    live.MouseDown({5, 5});
    live.MouseUp({5, 5});  // a click between two frames
    frame();
    // Idle frames after the click, so that a touch still reported after its frame is recorded and
    // compared too.
    frame();
    frame();

    const std::string text = skillet::FormatInputScript(recorder.events());
    engine::ScopedLogCapture log;
    skillet::InputScriptPlayer replay(skillet::ParseInputScript(text, "recorded.json"));
    // No log lines means the parser accepted every event the recorder wrote; the text is printed
    // on failure to show which one it refused.
    EXPECT_TRUE(log.Lines().empty()) << text;
    // Recording and replay both start at frame 0, so index i is the same frame in each.
    for (size_t i = 0; i < seen.size(); ++i) {
        const auto state = replay.Poll();
        ASSERT_EQ(state.touches.size(), seen[i].touches.size()) << "frame " << i << "\n" << text;
        for (size_t t = 0; t < state.touches.size(); ++t) {
            EXPECT_EQ(state.touches[t].phase, seen[i].touches[t].phase) << "frame " << i;
            // Compared exactly, so a coordinate must come through formatting and parsing
            // unchanged.
            EXPECT_EQ(state.touches[t].position, seen[i].touches[t].position) << "frame " << i;
        }
    }
}

}  // namespace
