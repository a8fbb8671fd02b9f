// The windows of the real Preload and MainGame scene files, driven by scripted pointer input:
// the consent window (switch on, OK, the consent stored), the update notice, and the opt-out
// window behind the settings button. The scene controllers' own objects are left out: these
// scenarios play the controllers' part (open the window, store the consent on OK).

#include "UiKit.h"

#include "engine/core/Application.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Screen.h"
#include "engine/data/SceneReader.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RichTextLabel.h"
#include "framework/InputUtility.h"
#include "game/GameSetup.h"
#include "game/data/DataTestSupport.h"
#include "game/data/GameDef.h"
#include "game/ui/OptoutWindow.h"
#include "game/ui/PrivacyPolicyWindow.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Each scenario loads one scene's UI with LoadUi, looks its objects up by path with Find, opens
// the window itself and then acts through taps. Saving and fading both go on over later frames, so
// checks on a file or on an inactive object have to wait with TickUntil first.
class WindowScenarioTest : public gamedata_test::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // The assets root and the component types must be in place before a scene is read. The
        // definitions object must exist before the user data is created, because the consent tests
        // later expect the version 3 written here. A failed assertion in SetUp keeps the test body
        // from running.
        engine::Assets::SetRoot(fs::path(SKILLET_SOURCE_DIR) / "assets");
        Game::RegisterAllComponents(registry);
        // The game definitions give the current policy version.
        engine::SceneReader(registry).ReadScene(
            R"({"objects": [{"name": "SerializeGameDef", "components": [{"type": "SerializeGameDef",
                "fields": {"_PrivacyPolicyVersion": 3}}]}]})",
            "Scenes/Test.scene");
        ASSERT_TRUE(RunToEnd(Game::GameDataUtility::CreateGDDInstance()));
        // Drops what the setup logged, so the check for error lines in the first scenario sees the
        // window's own messages only.
        log.Clear();
    }

    // The UI objects of a scene file (its canvas and event system), as the scene loads them.
    void LoadUi(const std::string& scene) {
        // Reads the scene from the source tree, so a change to a path, a link or a position in the
        // real scene file shows up in these tests.
        const std::string text = gamedata_test::ReadText(fs::path(SKILLET_SOURCE_DIR) / "assets/Scenes" / scene);
        nlohmann::json file = nlohmann::json::parse(text);
        nlohmann::json ui = {{"objects", nlohmann::json::array()}};
        // Keeps the root objects with these two names and drops the rest, whose components would
        // need more of the game than this fixture sets up.
        for (auto& o : file["objects"])
            if (o["name"] == "UICanvas" || o["name"] == "EventSystem") ui["objects"].push_back(o);
        // The settings button calls the scene controller, which this test leaves out.
        const engine::SceneReadResult r =
            engine::SceneReader(registry).ReadScene(StripControllerCalls(ui).dump(), "Scenes/" + scene);
        ASSERT_EQ(r.errors, 0u) << ::testing::PrintToString(log.Lines());
        Tick();
    }
    // Returns a copy without the listeners that point at the scene controller. The walk goes depth
    // first: a matching listener object turns into null, and the onClick array that held it then
    // drops the nulls. An onClick of [A, controller call, B] becomes [A, null, B] and then [A, B].
    // Such an object found outside an onClick array stays behind as null.
    static nlohmann::json StripControllerCalls(nlohmann::json j) {
        if (j.is_object()) {
            // The is_object test has to come before value(), which throws when the JSON value is
            // not an object.
            if (j.contains("target") && j["target"].is_object() &&
                j["target"].value("ref", "") == "/MainGameSceneController")
                return nullptr;
            // Children are handled before the filter below, because the nulls it removes exist
            // only after this step.
            for (auto& [k, v] : j.items()) v = StripControllerCalls(v);
            if (j.contains("onClick") && j["onClick"].is_array()) {
                nlohmann::json kept = nlohmann::json::array();
                for (auto& l : j["onClick"])
                    if (!l.is_null()) kept.push_back(l);
                j["onClick"] = kept;
            }
        } else if (j.is_array()) {
            for (auto& v : j) v = StripControllerCalls(v);
        }
        return j;
    }
    // The path starts below the canvas, so it leaves out "UICanvas" itself. Inactive objects are
    // found too, which the tests need because the windows start inactive. The result is null when
    // nothing matches.
    engine::GameObject* Find(const std::string& path) {
        for (engine::Scene scene : world.Scenes())
            for (engine::GameObject* root : scene.RootObjects())
                if (root->name() == "UICanvas")
                    if (engine::GameObject* found = root->Find(path)) return found;
        return nullptr;
    }
    // The extra 20 frames give the tapped control time to react. They are no promise that a fade
    // or a save has ended; tests that depend on either one wait for it by its own state.
    void TapAndSettle(const engine::GameObject& go) {
        kit().Tap(go);
        Tick(20);
    }
    // Built at the first tap and kept, so later taps in the same test go through the same kit.
    ui_test::UiKit& kit() {
        // Taps only; the kit's own canvas is not used.
        if (!m_kit) m_kit = std::make_unique<ui_test::UiKit>(tw);
        return *m_kit;
    }
    // Dereferences without a check and so relies on SetUp having created the user data.
    Game::GDDUserData& User() { return *Game::GameDataUtility::GetUserData(); }

    // The preload's part: store the consent when OK is pressed.
    void StoreConsentOnOk(Game::Window& window) {
        // The listener captures nothing and fetches the user data when OK is pressed. The version
        // is set before Save so that the saved file carries it. The save may still be running when
        // the listener returns, which is why callers wait until IsRunning is false.
        window.OnOKListener += [](Game::Window*) {
            Game::GDDUserData* user = Game::GameDataUtility::GetUserData();
            user->UpdateConsentPrivacyPolicyVersion();
            user->Save();
        };
    }

    // Shared by SetUp and LoadUi; a component type has to be registered here before a scene that
    // uses it is read.
    engine::ComponentRegistry registry;
    std::unique_ptr<ui_test::UiKit> m_kit;
};

TEST_F(WindowScenarioTest, FirstStartSwitchOnOkAndTheConsentIsStored) {
    // Set before the window opens, since the title is expected to contain the product name.
    engine::Application::SetIdentity(Game::Identity());
    LoadUi("Preload.scene");
    engine::GameObject* root = Find("PrivacyPolicyWindow");
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->activeSelf());
    auto* window = root->GetComponent<Game::PrivacyPolicyWindow>();
    ASSERT_NE(window, nullptr);
    StoreConsentOnOk(*window);
    window->Open(false);
    // The taps wait for the opening fade to end, because an OK pressed during the fade would not
    // close the window.
    ASSERT_TRUE(TickUntil([&] { return !window->IsDoingChange(); }));
    EXPECT_THAT(Find("PrivacyPolicyWindow/Panel/TitleBar/AppNameText")->GetComponent<engine::TextLabel>()->text(),
                HasSubstr(engine::Application::productName() + "へようこそ"));

    engine::GameObject* ok = Find("PrivacyPolicyWindow/Panel/OKButton");
    engine::GameObject* toggle = Find("PrivacyPolicyWindow/Panel/ConfirmRow/ConfirmToggle");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(toggle, nullptr);
    TapAndSettle(*ok);  // OK is unusable while the switch is off
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(User().ConsentPrivacyPolicyVersion(), Game::GameDef::InvalidPrivacyPolicyVersion);

    TapAndSettle(*toggle);
    EXPECT_TRUE(window->confirmToggle()->IsOn());
    TapAndSettle(*ok);
    EXPECT_TRUE(window->IsClose());
    // The save and the closing fade run side by side. The save must be over before the file is
    // read, and the fade before the object can be inactive.
    ASSERT_TRUE(TickUntil([&] { return !User().IsRunning() && !window->IsDoingChange(); }));
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(User().ConsentPrivacyPolicyVersion(), 3);
    // Checks the file on disk as well as the value in memory, which would be 3 even if nothing had
    // been written.
    EXPECT_THAT(gamedata_test::ReadText(SavePath()), HasSubstr("\"consentPrivacyPolicyVersion\": 3"));
    EXPECT_THAT(log.Sink().Lines(engine::LogLevel::Error), ::testing::ElementsAre());
}

TEST_F(WindowScenarioTest, ThePolicyLinksOpenTheirAddresses) {
    LoadUi("Preload.scene");
    auto* window = Find("PrivacyPolicyWindow")->GetComponent<Game::PrivacyPolicyWindow>();
    // An immediate open has no fade to wait for, so one frame is enough before the text is
    // measured.
    window->Open(true);
    Tick();
    auto* text = Find("PrivacyPolicyWindow/Panel/MainText")->GetComponent<engine::RichTextLabel>();
    // Two addresses, each linked twice in the text.
    ASSERT_EQ(text->linkCount(), 4u);
    // Tap the middle of the first glyph of each link, in order.
    const engine::Canvas* canvas = engine::UiSystem::CanvasOf(text->gameObject());
    const engine::UiRect rect = engine::UiSystem::RectOf(text->gameObject(), *canvas);
    // Glyph positions depend on where lines break, so the layout is asked for at the label's own
    // size.
    const engine::TextLayout& layout = text->Layout(rect.size());
    const auto& spans = text->styled().spans;
    // Starts below the first link index. A glyph is tapped only when its link index is higher than
    // the last one tapped: indexes 0, 0, 1, 1 give two taps, at the first and third glyph. This
    // needs the indexes to rise in reading order.
    int lastLink = -1;
    for (const engine::LaidGlyph& g : layout.glyphs()) {
        const int link = spans[g.span].style.link;
        if (link <= lastLink) continue;
        lastLink = link;
        const engine::LaidLine& line = layout.lines()[g.line];
        // Layout positions are relative to the label's lower left corner, hence the added
        // rect.min. With a pen at 100 and an advance of 24 the tap lands at x 112, and 6 units
        // above the baseline, since y grows upwards.
        kit().Tap(rect.min + glm::vec2(g.pen.x + g.advance * 0.5f, line.baseline + 6.0f));
    }
    // The headless opener records addresses instead of opening them, so the list also proves the
    // order of the taps.
    EXPECT_THAT(tw.headless.urlOpener.opened,
                ::testing::ElementsAre("https://skillet-run.example/terms", "https://skillet-run.example/privacy",
                                       "https://skillet-run.example/terms", "https://skillet-run.example/privacy"));
}

TEST_F(WindowScenarioTest, AfterAPolicyChangeTheNoticeSwitchOnOkAndTheNewVersionIsStored) {
    LoadUi("Preload.scene");
    auto* window =
        Find("PrivacyPolicyUpdateNotificationWindow")->GetComponent<Game::PrivacyPolicyUpdateNotificationWindow>();
    ASSERT_NE(window, nullptr);
    // The same helper serves both windows because it takes their common base class.
    StoreConsentOnOk(*window);
    window->Open(false);
    ASSERT_TRUE(TickUntil([&] { return !window->IsDoingChange(); }));
    TapAndSettle(*Find("PrivacyPolicyUpdateNotificationWindow/Panel/ConfirmRow/ConfirmToggle"));
    TapAndSettle(*Find("PrivacyPolicyUpdateNotificationWindow/Panel/OKButton"));
    EXPECT_TRUE(window->IsClose());
    // Only the user data is checked after this, so the wait covers the save and not the closing
    // fade.
    ASSERT_TRUE(TickUntil([&] { return !User().IsRunning(); }));
    EXPECT_EQ(User().ConsentPrivacyPolicyVersion(), 3);
}

TEST_F(WindowScenarioTest, TheSettingsWindowOptsOutAndTheChoiceIsStored) {
    LoadUi("MainGame.scene");
    engine::GameObject* gear = Find("SafeArea/SettingButton");
    ASSERT_NE(gear, nullptr);
    const engine::Canvas* canvas = engine::UiSystem::CanvasOf(*gear);
    const engine::UiRect gearRect = engine::UiSystem::RectOf(*gear, *canvas);
    EXPECT_GT(gearRect.min.x, 540.0f) << "top right";
    EXPECT_GT(gearRect.min.y, 1100.0f) << "top right";
    const engine::UiRect bar = engine::UiSystem::RectOf(*Find("StartTapSwipeGuide/GuideBar"), *canvas);
    EXPECT_GE(bar.min.y, 150.0f) << "above the banner's strip";

    auto* window = Find("OptoutWindow")->GetComponent<Game::OptoutWindow>();
    ASSERT_NE(window, nullptr);
    window->Open(false);  // what the settings button has the scene controller do
    ASSERT_TRUE(TickUntil([&] { return !window->IsDoingChange(); }));
    engine::GameObject* success = Find("OptoutWindow/SuccessText");
    engine::GameObject* check = Find("OptoutWindow/Panel/ConfirmRow/ConfirmToggle/ToggleCheckImage");
    ASSERT_NE(success, nullptr);
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(success->activeSelf());
    TapAndSettle(*Find("OptoutWindow/Panel/ConfirmRow/ConfirmToggle"));
    EXPECT_TRUE(check->activeSelf());
    // The success text shows once the choice is stored.
    ASSERT_TRUE(TickUntil([&] { return success->activeSelf(); }));
    EXPECT_FALSE(User().IsRunning());
    EXPECT_THAT(gamedata_test::ReadText(SavePath()), HasSubstr("\"isDoNotSellMyInformation\": true"));
    TapAndSettle(*Find("OptoutWindow/Panel/CloseButton"));
    ASSERT_TRUE(TickUntil([&] { return !window->IsDoingChange(); }));
    EXPECT_FALSE(Find("OptoutWindow")->activeSelf());
}

// An open window owns every press on its backdrop and panel, its unusable OK button included:
// nothing under it (the run's start, the start guide, the settings button) sees them. The same
// presses belong to nobody while the window is closed.
TEST_F(WindowScenarioTest, AnOpenWindowTakesEveryPressOnItsPanelAndBackdrop) {
    struct Case {
        const char* scene;
        const char* window;
        std::vector<const char*> parts;  // pressed at their centres; "" is the backdrop's corner
    };
    const Case cases[] = {
        {"Preload.scene", "PrivacyPolicyWindow", {"", "Panel", "Panel/TitleBar", "Panel/MainText", "Panel/OKButton"}},
        {"Preload.scene",
         "PrivacyPolicyUpdateNotificationWindow",
         {"", "Panel", "Panel/TitleBar", "Panel/MainText", "Panel/OKButton"}},
        {"MainGame.scene", "OptoutWindow", {"", "Panel", "Panel/TitleBar", "Panel/MainText", "SafeArea/SettingButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        LoadUi(c.scene);
        engine::GameObject* root = Find(c.window);
        ASSERT_NE(root, nullptr);
        auto* window = root->GetComponent<Game::Window>();
        ASSERT_NE(window, nullptr);
        // The points, taken while the window is open (its parts have no layout while it is off).
        window->Open(true);
        Tick();
        std::vector<glm::vec2> points;
        for (const char* part : c.parts) {
            const std::string name = part;
            if (name.empty()) {
                points.push_back({12.0f, 12.0f});
                continue;
            }
            engine::GameObject* go = name == "SafeArea/SettingButton" ? Find(name) : root->Find(name);
            ASSERT_NE(go, nullptr) << name;
            points.push_back(kit().CenterOf(*go));
        }
        // The panel itself, off its controls: near its lower left corner.
        const engine::GameObject* panel = root->Find("Panel");
        const engine::UiRect panelRect = engine::UiSystem::RectOf(*panel, *engine::UiSystem::CanvasOf(*panel));
        points.push_back(panelRect.min + glm::vec2(16.0f, 16.0f));

        for (const bool open : {true, false}) {
            if (!open) {
                window->Close(true);
                Tick();
            }
            for (size_t i = 0; i < points.size(); ++i) {
                SCOPED_TRACE(::testing::Message() << (open ? "open" : "closed") << ", press " << i << " at ("
                                                  << points[i].x << ", " << points[i].y << ")");
                tw.input.Press(0, points[i]);
                Tick();
                const bool settingsButton = i < c.parts.size() && std::string(c.parts[i]) == "SafeArea/SettingButton";
                EXPECT_EQ(engine::EventSystem::IsPressOwnedByUi(), open || settingsButton);
                EXPECT_EQ(TavikLib::InputUtility::IsPointerHeld(), !open && !settingsButton);
                tw.input.Release(0);
                Tick();
            }
        }
        EXPECT_FALSE(window->IsOpen());
        // The next case loads its scene's UI afresh.
        for (engine::Scene scene : world.Scenes())
            for (engine::GameObject* r : scene.RootObjects()) engine::Object::Destroy(r);
        Tick();
    }
}

// The consent switches' knobs stand inside their pills at both ends: off at the left end, on
// at the right, half the move width from the centre each way.
TEST_F(WindowScenarioTest, TheSwitchKnobSlidesBetweenItsTwoEndsInsideThePill) {
    LoadUi("Preload.scene");
    for (const char* name : {"PrivacyPolicyWindow", "PrivacyPolicyUpdateNotificationWindow"}) {
        SCOPED_TRACE(name);
        engine::GameObject* root = Find(name);
        ASSERT_NE(root, nullptr);
        root->GetComponent<Game::Window>()->Open(true);
        Tick();
        engine::GameObject* pill = root->Find("Panel/ConfirmRow/ConfirmToggle");
        const engine::GameObject* knob = pill->Find("Knob");
        ASSERT_NE(knob, nullptr);
        const float moveWidth = pill->GetComponent<Game::SlideToggle>()->moveWidth();
        ASSERT_GT(moveWidth, 0.0f);
        const engine::Canvas& canvas = *engine::UiSystem::CanvasOf(*pill);
        for (const float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(side < 0 ? "off" : "on");
            if (side > 0) TapAndSettle(*pill);
            const engine::UiRect p = engine::UiSystem::RectOf(*pill, canvas);
            const engine::UiRect k = engine::UiSystem::RectOf(*knob, canvas);
            EXPECT_FLOAT_EQ(k.center().x - p.center().x, side * moveWidth * 0.5f);
            EXPECT_FLOAT_EQ(k.center().y, p.center().y);
            EXPECT_GE(k.min.x, p.min.x);
            EXPECT_LE(k.max.x, p.max.x);
        }
    }
}

// What each window and screen shows: no tag left raw in any text, and no line that holds one
// character alone (a title or sentence wrapped just before its last character).
TEST_F(WindowScenarioTest, EveryShownTextIsFreeOfRawTagsAndLoneCharacterLines) {
    engine::Application::SetIdentity(Game::Identity());
    struct Case {
        const char* scene;
        std::vector<const char*> windows;  // opened first; the rest of the canvas shows as it starts
    };
    const Case cases[] = {
        {"Preload.scene", {"PrivacyPolicyWindow", "PrivacyPolicyUpdateNotificationWindow"}},
        {"MainGame.scene", {"OptoutWindow", "OptoutWindow/SuccessText"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        LoadUi(c.scene);
        for (const char* name : c.windows) {
            engine::GameObject* go = Find(name);
            ASSERT_NE(go, nullptr) << name;
            if (auto* window = go->GetComponent<Game::Window>()) {
                window->Open(true);
            } else {
                go->SetActive(true);
            }
        }
        Tick();
        int labels = 0;
        for (const engine::UiElement& e : engine::UiSystem::Current()->elements()) {
            auto* label = dynamic_cast<engine::TextLabel*>(e.graphic);
            if (!label || e.group.alpha <= 0.0f) continue;
            SCOPED_TRACE(engine::ObjectPath(*e.object));
            ++labels;
            const engine::TextLayout& layout = label->Layout(e.rect.size());
            std::u32string shown;
            for (const engine::LaidGlyph& g : layout.glyphs()) shown += g.codePoint;
            EXPECT_EQ(shown.find(U'<'), std::u32string::npos) << "a raw tag";
            size_t letters = 0;
            for (char32_t ch : shown) letters += ch != U' ' && ch != U'\n';
            if (letters < 2) continue;
            for (const engine::LaidLine& line : layout.lines()) {
                size_t inLine = 0;
                for (uint32_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
                    const char32_t ch = layout.glyphs()[i].codePoint;
                    inLine += ch != U' ' && ch != U'\n';
                }
                EXPECT_NE(inLine, 1u) << "a line with one character alone";
            }
        }
        EXPECT_GE(labels, 6);
        for (engine::Scene scene : world.Scenes())
            for (engine::GameObject* r : scene.RootObjects()) engine::Object::Destroy(r);
        Tick();
    }
}

// The settings gear stands inside the safe area, clear of a tall phone's notch, and the start
// guide inside the screen, on each screen shape the game is made for.
TEST_F(WindowScenarioTest, TheGearStandsClearOfTheNotchOnEveryScreenShape) {
    struct Shape {
        int width, height, safeTop;
    };
    for (const Shape shape : {Shape{720, 1280, 0}, Shape{720, 1560, 90}, Shape{960, 1280, 0}}) {
        SCOPED_TRACE(::testing::Message() << shape.width << " x " << shape.height);
        engine::Screen::SetSize(shape.width, shape.height);
        engine::Screen::SetSafeInsets(shape.safeTop, 0);
        LoadUi("MainGame.scene");
        Tick();
        for (const char* name : {"SafeArea/SettingButton", "StartTapSwipeGuide/GuideBar"}) {
            SCOPED_TRACE(name);
            const engine::GameObject* go = Find(name);
            ASSERT_NE(go, nullptr);
            const engine::Canvas& canvas = *engine::UiSystem::CanvasOf(*go);
            const engine::UiRect root = canvas.RootRect(engine::Screen::size());
            const float toPixels = float(shape.height) / root.size().y;
            const engine::UiRect r = engine::UiSystem::RectOf(*go, canvas);
            EXPECT_GE(r.min.x * toPixels, 0.0f);
            EXPECT_LE(r.max.x * toPixels, float(shape.width));
            EXPECT_GE(r.min.y * toPixels, 0.0f);
            EXPECT_LE(r.max.y * toPixels, float(shape.height - shape.safeTop));
            if (std::string(name) == "SafeArea/SettingButton") {
                EXPECT_GE(r.max.y * toPixels, float(shape.height - shape.safeTop) - 200.0f) << "at the top";
            }
        }
        for (engine::Scene scene : world.Scenes())
            for (engine::GameObject* r : scene.RootObjects()) engine::Object::Destroy(r);
        Tick();
    }
}

}  // namespace
