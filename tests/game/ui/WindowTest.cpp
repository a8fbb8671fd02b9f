/*
 * Pins down the order in which a window's hooks and listeners run, and what its fades do to the
 * alpha and the active state. A probe window overrides the hooks to append a line to a trace, and
 * the fixture's listeners append to the same trace, so one comparison shows both kinds in their
 * true order. Frames are ticked by hand, which lets a test act in the middle of a fade. The last
 * test covers the tag replacer alone and needs no world.
 */
#include "UiKit.h"

#include "game/ui/TextTagReplace.h"
#include "game/ui/Window.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// Records every hook in the order it runs.
class ProbeWindow final : public Game::Window {
public:
    // Borrowed, not owned. While it is null, Note drops its lines, so a hook that runs before the
    // pointer is set leaves no trace.
    std::vector<std::string>* trace = nullptr;

protected:
    void OnAwake() override { Note("hook awake"); }
    void OnPreOpen() override { Note("hook pre-open"); }
    void OnPreClose() override { Note("hook pre-close"); }
    void OnOpen() override { Note("hook open"); }
    // Notes the active state as well, because the rule under test is that the close hook runs
    // while the object is still active and is switched off only afterwards.
    void OnClose() override { Note(std::string("hook close, active ") + (gameObject().activeSelf() ? "yes" : "no")); }
    // The note comes before the base call, so "hook ok" stands ahead of anything the base version
    // sets off. The base call keeps the probe behaving like a plain window.
    void OnOK() override {
        Note("hook ok");
        Window::OnOK();
    }
    void OnCancel() override {
        Note("hook cancel");
        Window::OnCancel();
    }

private:
    void Note(const std::string& s) {
        if (trace) trace->push_back(s);
    }
};

class WindowTest : public test::WorldTest {
protected:
    WindowTest() : kit(tw) {
        root = kit.Element(nullptr, "Window", {360, 640}, {600, 800});
        root->SetActive(false);  // windows wait inactive in the scene data
        group = root->AddComponent<engine::CanvasGroup>();
        root->AddComponent<engine::Image>();
        ok = kit.ButtonAt(root, "OKButton", {150, 100});
        cancel = kit.ButtonAt(root, "CloseButton", {450, 100});
        // Added while the object is inactive, so the awake hook waits for the first open. That is
        // why "hook awake" comes after the pre-open lines in the expected traces.
        window = root->AddComponent<ProbeWindow>();
        window->SetParts(group, ok, cancel);
        window->SetTimes(0.5f, 0.25f);  // 30 and 15 frames
        window->trace = &trace;
        // Makes one listener per event name. The inner function copies the name pointer, which
        // refers to a string literal, so it stays valid after the constructor ends. A listener
        // called with a different window adds a suffix that makes the trace comparison fail.
        auto note = [this](const char* what) {
            return [this, what](Game::Window* w) {
                trace.push_back(std::string("listener ") + what + (w == window ? "" : " (other window)"));
            };
        };
        window->OnPreOpenListener += note("pre-open");
        window->OnPreCloseListener += note("pre-close");
        window->OnOpenListener += note("open");
        window->OnCloseListener += note("close");
        window->OnOKListener += note("ok");
        window->OnCancelListener += note("cancel");
    }

    ui_test::UiKit kit;
    engine::GameObject* root = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Button* ok = nullptr;
    engine::Button* cancel = nullptr;
    ProbeWindow* window = nullptr;
    std::vector<std::string> trace;
};

TEST_F(WindowTest, OpenFadesInAndCloseFadesOutWithHooksBeforeListeners) {
    window->Open(false);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(window->IsDoingChange());
    EXPECT_TRUE(root->activeSelf());
    // 15 of the 30 fade frames put the alpha near one half; the limits of 0.3 and 0.7 leave room
    // for a frame more or less.
    Tick(15);
    EXPECT_GT(group->alpha(), 0.3f);
    EXPECT_LT(group->alpha(), 0.7f);
    ASSERT_TRUE(tw.TickUntil([&] { return !window->IsDoingChange(); }, 40));
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    window->Close(false);
    EXPECT_TRUE(window->IsClose());  // at once, while the fade runs
    // 5 of the 15 closing frames: the window already counts as closed, but its object must stay
    // active for the fade to be seen.
    Tick(5);
    EXPECT_TRUE(root->activeSelf());
    ASSERT_TRUE(tw.TickUntil([&] { return !window->IsDoingChange(); }, 30));
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_THAT(trace, ElementsAre("hook pre-open", "listener pre-open", "hook awake", "hook open", "listener open",
                                   "hook pre-close", "listener pre-close", "hook close, active yes", "listener close"));
}

TEST_F(WindowTest, OpenOrCloseWhileAFadeRunsIsDroppedSilently) {
    window->Open(false);
    Tick(5);
    trace.clear();
    window->Open(false);
    window->Close(false);
    // Even an immediate close is dropped while a fade runs.
    window->Close(true);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(window->IsOpen());
    ASSERT_TRUE(tw.TickUntil([&] { return !window->IsDoingChange(); }, 40));
    // The dropped calls leave the first open undisturbed: it still ends with its own hook and
    // listener, and only once.
    EXPECT_THAT(trace, ElementsAre("hook open", "listener open"));
}

TEST_F(WindowTest, OkDuringTheOpeningFadeRunsTheListenerButTheWindowStaysOpen) {
    window->Open(false);
    // 3 frames and the tap's 2 make 5 of the 30, well inside the fade.
    Tick(3);
    kit.Tap(ok->gameObject());  // two frames, the fade still runs
    EXPECT_TRUE(window->IsOpen());
    ASSERT_TRUE(tw.TickUntil([&] { return !window->IsDoingChange(); }, 40));
    EXPECT_TRUE(window->IsOpen());
    kit.Tap(ok->gameObject());
    EXPECT_TRUE(window->IsClose());
    // For OK the listener runs before the hook, the reverse of the order for opening and closing.
    // The first "hook ok" has no pre-close after it, since the close was dropped during the fade;
    // the second one does.
    EXPECT_THAT(trace,
                ElementsAre("hook pre-open", "listener pre-open", "hook awake", "listener ok", "hook ok", "hook open",
                            "listener open", "listener ok", "hook ok", "hook pre-close", "listener pre-close"));
}

TEST_F(WindowTest, WithAutoCloseOffOkAndCancelOnlyReport) {
    window->Open(true);
    // The trace is cleared after the open, so the comparison below holds the two taps alone.
    // Neither is followed by a pre-close line.
    window->SetAutoClose(false);
    trace.clear();
    kit.Tap(ok->gameObject());
    kit.Tap(cancel->gameObject());
    EXPECT_TRUE(window->IsOpen());
    EXPECT_THAT(trace, ElementsAre("listener ok", "hook ok", "listener cancel", "hook cancel"));
    // Code can still confirm or cancel.
    window->SetAutoClose(true);
    window->Cancel();
    EXPECT_TRUE(window->IsClose());
}

TEST_F(WindowTest, ReopeningReplaysTheFadeAndAnImmediateOpenKeepsTheAlpha) {
    window->Open(true);
    EXPECT_FALSE(window->IsDoingChange());
    // The alpha is 1 because nothing has faded yet, not because the immediate open set it; the end
    // of this test shows the difference.
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    window->Open(false);  // already open: hooks again, fade from 0
    // The alpha drops to 0 within the call, before any frame has passed.
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    ASSERT_TRUE(tw.TickUntil([&] { return !window->IsDoingChange(); }, 40));
    window->Close(false);
    ASSERT_TRUE(tw.TickUntil([&] { return !window->IsDoingChange(); }, 40));
    window->Open(true);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);  // the immediate open does not restore it
    // Three calls to Open give three pre-open hooks, the one made on an open window included.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "hook pre-open"), 3);
}

// The parts are never set here, so the window has no group and no buttons. It has no listeners
// either, and the trace holds hooks alone.
TEST_F(WindowTest, AWindowWithoutButtonsIsConfirmedOnlyByCode) {
    engine::GameObject* bare = kit.Element(nullptr, "Bare", {360, 640}, {100, 100});
    bare->SetActive(false);
    auto* w = bare->AddComponent<ProbeWindow>();
    std::vector<std::string> bareTrace;
    w->trace = &bareTrace;
    w->Open(true);
    w->OK();
    EXPECT_TRUE(w->IsClose());  // no group: the close ends without a fade
    EXPECT_THAT(bareTrace, ElementsAre("hook pre-open", "hook awake", "hook open", "hook ok", "hook pre-close",
                                       "hook close, active yes"));
    Tick(2);
    EXPECT_FALSE(w->IsDoingChange());
    EXPECT_FALSE(bare->activeSelf());
}

// Tags are applied one after another over the whole text. "<A><B>" becomes "<B><B>" through the
// first of the two tags and "bb" through the second; in the opposite order it would end as "<B>b".
// Matching respects case.
TEST(TextTagReplaceTest, ReplacesEveryOccurrenceInTheOrderTagsWereAdded) {
    Game::TextTagReplace r;
    r.AddReplaceTag("<VIEW_APP_NAME>", "Skillet Run");
    r.AddReplaceTag("<A>", "<B>");
    r.AddReplaceTag("<B>", "b");
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"no tags here", "no tags here"},
        {"<VIEW_APP_NAME>へようこそ", "Skillet Runへようこそ"},
        {"<VIEW_APP_NAME> / <VIEW_APP_NAME>", "Skillet Run / Skillet Run"},
        {"<view_app_name>", "<view_app_name>"},
        {"<A><B>", "bb"},  // the result of one tag is the input of the next
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Replace(c.in), c.out) << c.in;
    engine::ScopedLogCapture log;
    // The two calls below log messages on purpose. They are kept off the console but still reach
    // the capture, and the console is turned on again for the tests that follow.
    engine::Log::SetConsoleEnabled(false);
    r.AddReplaceTag("<A>", "again");
    r.AddReplaceTag("", "x");
    engine::Log::SetConsoleEnabled(true);
    // The second "<A>" was refused and the first replacement still holds: "<A>" turns into "<B>"
    // and then "b", not "again".
    EXPECT_EQ(r.Replace("<A>"), "b");
    EXPECT_THAT(log.Lines(), ElementsAre("[TextTagReplace] tag added twice: <A>",
                                         "[TextTagReplace] an empty tag cannot be replaced"));
}

}  // namespace
