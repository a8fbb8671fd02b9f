// The screen fades: the fade image is found under the active "FadeView", and the effect routines
// tween its alpha over the given time or the definitions' fade time.

#include "engine/core/Scenes.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneReader.h"
#include "engine/ui/Image.h"
#include "framework/SceneChangeEffector.h"
#include "game/GameSetup.h"
#include "game/flow/SceneUtility.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

const char* kFadeScene = R"({"objects": [
  {"name": "Defs", "components": [{"type": "SerializeGameDef", "fields": {"_ScreenFadeTime": 0.5}}]},
  {"name": "FadeView", "children": [
    {"name": "FadeImage", "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0.25]}}]}]}
]})";

class SceneFadeTest : public test::WorldTest {
protected:
    void SetUp() override {
        Game::RegisterAllComponents(registry);
        engine::SceneReader reader(registry);
        reader.ReadScene(kFadeScene, "fade.scene");
        Tick();
        image = Game::SceneUtility::GetFadeImage();
        ASSERT_NE(image, nullptr);
    }

    // Begins an effector with `routine` and counts the frames until it is complete.
    int FramesToComplete(engine::Routine routine) {
        TavikLib::SceneChangeEffector effector;
        effector.Initialize(std::move(routine));
        effector.Begin();
        int frames = 0;
        while (!effector.IsComplate() && frames < 1000) {
            Tick();
            ++frames;
        }
        return frames;
    }

    engine::ComponentRegistry registry;
    engine::Image* image = nullptr;
};

TEST_F(SceneFadeTest, NegativeTimeUsesTheDefinitionsFadeTime) {
    // Begun in frame 2's routine step: the tween runs 30 frames of 1/60 s, the routine sees it
    // done in the next frame.
    TavikLib::SceneChangeEffector effector;
    effector.Initialize(Game::SceneUtility::FadeOutEffectorCoroutine(-1.0f));
    effector.Begin();
    Tick(29);
    EXPECT_LT(image->alpha(), 1.0f);
    Tick();
    EXPECT_FLOAT_EQ(image->alpha(), 1.0f);
    EXPECT_TRUE(effector.IsDoing());
    Tick();
    EXPECT_TRUE(effector.IsComplate());
}

TEST_F(SceneFadeTest, FadeTimesTable) {
    struct Case {
        float startAlpha;
        bool fadeIn;
        float time;
        int frames;  // frames until the effector is complete
        float endAlpha;
    };
    // Begun between frames: the tween first advances in the next frame's step 8 and the routine
    // sees it done one frame later.
    const Case cases[] = {
        {0.25f, true, 0.0f, 2, 0.0f},   // no visible animation, done as the tween reports it
        {0.0f, true, 0.25f, 16, 0.0f},  // already transparent: still the full time
        {0.25f, false, 0.5f, 31, 1.0f},
    };
    for (const Case& c : cases) {
        image->SetAlpha(c.startAlpha);
        engine::Routine r = c.fadeIn ? Game::SceneUtility::FadeInEffectorCoroutine(c.time)
                                     : Game::SceneUtility::FadeOutEffectorCoroutine(c.time);
        EXPECT_EQ(FramesToComplete(std::move(r)), c.frames) << "time " << c.time;
        EXPECT_FLOAT_EQ(image->alpha(), c.endAlpha);
    }
}

TEST_F(SceneFadeTest, NoActiveFadeViewEndsAtOnce) {
    engine::GameObject* view = engine::Scenes::GetActive().RootObjects()[1];
    ASSERT_EQ(view->name(), "FadeView");
    engine::Object::Destroy(view);
    Tick();
    EXPECT_EQ(Game::SceneUtility::GetFadeImage(), nullptr) << "the cache empties with the image";

    engine::SceneReader reader(registry);
    reader.ReadScene(R"({"objects": [{"name": "FadeView", "active": false, "children": [
        {"name": "FadeImage", "components": [{"type": "Image"}]}]}]})",
                     "inactive.scene");
    Tick();
    EXPECT_EQ(Game::SceneUtility::GetFadeImage(), nullptr) << "an inactive FadeView is not searched";

    TavikLib::SceneChangeEffector effector;
    effector.Initialize(Game::SceneUtility::FadeInEffectorCoroutine(0.5f));
    effector.Begin();
    EXPECT_TRUE(effector.IsComplate()) << "from Doing to Complete at once";
}

}  // namespace
