// The run's HUD in whole games: the stage number, the bar that fills with the pan's way to the
// goal line, the cup counter and its punch, and where it stands on each screen shape the game is
// made for: inside the safe area, clear of the settings gear, the banner strip and the pan.

#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameKit.h"
#include "game/play/PanFraming.h"
#include "game/play/Player.h"
#include "game/ui/RunHud.h"
#include "platform/sdk/local/UiAdPresenter.h"

#include <gtest/gtest.h>

namespace {

using game_test::GameRun;

// These tests play the whole game and compare what the HUD reports and where it is drawn with the
// player and the other things on screen. The fixture starts a game that has ticked to its first
// playable stage, finds UI objects by path and turns their canvas rectangles into screen pixels,
// so objects under different canvases can be compared. One test follows a single run to the goal
// and into the next stage; the other keeps one stage open while the screen changes shape. Both
// look objects up in the live scenes, so a game must be started first.
class RunHudTest : public game_test::GameTest {
protected:
    // `banner`: the ads are drawn as in a window (the interstitials then wait for their close button).
    GameRun& StartPlaying(bool banner = false) {
        WriteUserData(1, true, false);
        GameRun& g = Start();
        // Set once Start has made the services and before the ticks that lead to the first stage.
        if (banner) g.services->ads.SetPresenter(&presenter);
        EXPECT_TRUE(g.TickUntilFree());
        return g;
    }
    static Game::RunHud* Hud() { return engine::Scenes::FindActiveBehaviour<Game::RunHud>(); }
    // The path starts below a root named "UICanvas". Scenes can each have such a root, so the
    // search goes on past one that lacks the path; null means that none has it.
    static engine::GameObject* Ui(const std::string& path) {
        for (engine::Scene scene : engine::Scenes::All())
            for (engine::GameObject* root : scene.RootObjects())
                if (root->name() == "UICanvas")
                    if (engine::GameObject* found = root->Find(path)) return found;
        return nullptr;
    }
    // An object's rectangle in screen pixels (origin bottom left).
    static engine::UiRect PixelRect(const engine::GameObject& object) {
        // The object must be under a canvas, as the result is dereferenced unchecked.
        const engine::Canvas& canvas = *engine::UiSystem::CanvasOf(object);
        const engine::UiRect root = canvas.RootRect(engine::Screen::size());
        // The ratio of the heights serves both axes. A root 1280 units high on a screen of 1560
        // pixels would give 1.21875 pixels a unit.
        const float toPixels = engine::Screen::size().y / root.size().y;
        const engine::UiRect r = engine::UiSystem::RectOf(object, canvas);
        return {r.min * toPixels, r.max * toPixels};
    }
    // A gap along one axis is enough, and rectangles that share just an edge count as apart.
    static bool Apart(const engine::UiRect& a, const engine::UiRect& b) {
        return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
    }
    platform::UiAdPresenter presenter;
};

TEST_F(RunHudTest, TheStageTheBarAndTheCupsFollowTheRunAndTheNextStageCountsOn) {
    GameRun& g = StartPlaying();
    Game::RunHud::View view = Hud()->Current();
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.stage, "Stage 1");
    EXPECT_EQ(view.cups, "× 0");
    EXPECT_EQ(view.progress, 0.0f);

    const Game::Player* player = engine::Scenes::FindActiveBehaviour<Game::Player>();
    engine::GameObject* counter = Ui("SafeArea/RunHud/CupCounter");
    ASSERT_NE(counter, nullptr);
    // The finger stays down through the whole run, until ReleaseAll after the goal.
    g.tw.input.Press(0, {360.0f, 300.0f});
    float last = 0.0f;
    int grown = 0;
    int punchedFrames = 0;
    // At most 3600 frames, so a run that stalls ends in the assertion on the goal below instead of
    // hanging.
    for (int frame = 0; frame < 60 * 60 && !player->isGoal(); ++frame) {
        // Read before the frame, to tell whether this frame added a cup.
        const int before = Hud()->Current().cupCount;
        g.Frame();
        view = Hud()->Current();
        EXPECT_GE(view.progress, last) << "frame " << frame;
        last = view.progress;
        // The pan is itself an entry of the chain, so popcornNum 3 shows as 2 cups. In the frame
        // that reaches the goal the count must hold its previous value.
        EXPECT_EQ(view.cupCount, player->isGoal() ? before : player->popcornNum() - 1) << "frame " << frame;
        EXPECT_EQ(view.cups, "× " + std::to_string(view.cupCount));
        const float scale = counter->transform().localScale().x;
        if (view.cupCount > before) {
            ++grown;
            EXPECT_GT(scale, 1.0f) << "the counter punches when it grows, frame " << frame;
        }
        // Each frame of growth should also count here, so a total above `grown` proves that a
        // punch outlasts the frame that began it.
        if (scale > 1.0f) ++punchedFrames;
        // The limit also holds when cups come so close together that punches overlap.
        EXPECT_LE(scale, 1.35f);
    }
    ASSERT_TRUE(player->isGoal());
    EXPECT_GE(grown, 3) << "the run picks up cups";
    EXPECT_GT(punchedFrames, grown) << "each punch lasts a few frames";
    // Exact on purpose: no remnant of a punch may be left on the scale at the goal.
    EXPECT_EQ(counter->transform().localScale().x, 1.0f);
    EXPECT_EQ(Hud()->Current().progress, 1.0f);
    // It makes way for the goal's reaction, then the next stage shows the next number.
    g.Seconds(0.5);
    EXPECT_FALSE(Hud()->Current().visible);
    g.tw.input.ReleaseAll();
    // First wait for the old stage to leave Free, or TickUntilFree could return at once on the
    // stage just finished. A missing controller counts as having left, since the scene may be
    // changing.
    ASSERT_TRUE(g.TickUntil([] {
        return !GameRun::MainGame() || GameRun::MainGame()->State() != Game::MainGameSceneController::SceneState::Free;
    }));
    ASSERT_TRUE(g.TickUntilFree());
    // Hud() searches again here; `player` and `counter` belong to the earlier stage and are not
    // used past this point.
    view = Hud()->Current();
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.stage, "Stage 2");
    EXPECT_EQ(view.cups, "× 0");
    EXPECT_EQ(view.progress, 0.0f);
}

TEST_F(RunHudTest, ItStandsInTheSafeAreaClearOfTheGearTheBannerAndThePanOnEveryScreenShape) {
    struct Shape {
        int width, height, safeTop;
    };
    GameRun& g = StartPlaying(true);
    const Game::Player* player = engine::Scenes::FindActiveBehaviour<Game::Player>();
    // Up to 300 frames for the banner, whose rectangle is needed for every shape below.
    ASSERT_TRUE(g.TickUntil([&] { return presenter.Banner() && presenter.Banner()->activeInHierarchy(); }, 60 * 5))
        << "the banner shows while the stage is played";
    // The banner's first child is what gets measured, not the banner object itself.
    const engine::GameObject* strip = presenter.Banner()->children().front().get();
    for (const Shape shape : {Shape{720, 1280, 0}, Shape{720, 1560, 90}, Shape{960, 1280, 0}}) {
        SCOPED_TRACE(::testing::Message() << shape.width << " x " << shape.height);
        engine::Screen::SetSize(shape.width, shape.height);
        engine::Screen::SetSafeInsets(shape.safeTop, 0);
        // The layout and camera get two frames to follow the new size before anything is measured.
        g.Tick(2);
        const engine::UiRect gear = PixelRect(*Ui("SafeArea/SettingButton"));
        const engine::UiRect banner = PixelRect(*strip);
        const std::optional<engine::UiRect> pan =
            Game::ScreenBox(player->gameObject(), *engine::Camera::main(), engine::Screen::size());
        // ScreenBox may give no box, and the loop below dereferences it.
        ASSERT_TRUE(pan.has_value());
        for (const char* part : {"SafeArea/RunHud/StagePanel", "SafeArea/RunHud/CupCounter"}) {
            SCOPED_TRACE(part);
            const engine::UiRect r = PixelRect(*Ui(part));
            EXPECT_GE(r.min.x, 0.0f);
            EXPECT_LE(r.max.x, float(shape.width));
            // Y grows upwards, so the safe area's top is the height less the inset: 1560 - 90 =
            // 1470 for the second shape. With the next check, the part's top edge must lie between
            // 1310 and 1470.
            EXPECT_LE(r.max.y, float(shape.height - shape.safeTop)) << "under the notch";
            EXPECT_GE(r.max.y, float(shape.height - shape.safeTop) - 160.0f) << "at the top";
            EXPECT_TRUE(Apart(r, gear)) << "on the gear";
            EXPECT_TRUE(Apart(r, banner)) << "on the banner";
            EXPECT_TRUE(Apart(r, *pan)) << "on the pan";
        }
        EXPECT_TRUE(Apart(PixelRect(*Ui("SafeArea/RunHud/StagePanel")), PixelRect(*Ui("SafeArea/RunHud/CupCounter"))));
        // The longest texts a run shows stand on one line inside their labels.
        for (const auto& [text, longest] : {std::pair{"SafeArea/RunHud/StagePanel/StageText", "Stage 99"},
                                            std::pair{"SafeArea/RunHud/CupCounter/CupText", "× 99"}}) {
            engine::GameObject* object = Ui(text);
            auto* label = object->GetComponent<engine::TextLabel>();
            // Kept so the label can get its own text back before the next shape is measured.
            const std::string shown = label->text();
            label->SetText(longest);
            // Left in canvas units, the units the line width is compared in; PixelRect would mix
            // scales.
            const glm::vec2 size = engine::UiSystem::RectOf(*object, *engine::UiSystem::CanvasOf(*object)).size();
            const engine::TextLayout& layout = label->Layout(size);
            ASSERT_EQ(layout.lines().size(), 1u) << longest;
            EXPECT_LE(layout.lines()[0].width, size.x) << longest;
            // Restored only after the checks, because `layout` is a reference into the label.
            label->SetText(shown);
        }
        // Text a phone reads: at least the body size of the 720 x 1280 reference, on screen.
        for (const char* text : {"SafeArea/RunHud/StagePanel/StageText", "SafeArea/RunHud/CupCounter/CupText"}) {
            const engine::GameObject* label = Ui(text);
            const engine::UiRect r = PixelRect(*label);
            // Pixels per canvas unit, from the same label's height in both. A font size of 40 at
            // 0.9 gives 36 and just passes.
            const float toPixels =
                r.size().y / engine::UiSystem::RectOf(*label, *engine::UiSystem::CanvasOf(*label)).size().y;
            EXPECT_GE(float(label->GetComponent<engine::TextLabel>()->fontSize()) * toPixels, 36.0f) << text;
        }
    }
}

}  // namespace
