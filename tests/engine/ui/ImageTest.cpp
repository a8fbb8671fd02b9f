/*
 * Checks that an Image's colour can be tweened, cloned and faded from a coroutine, and that
 * RectTransform turns anchors and offsets into screen rects. Fade starts a tween inside a routine
 * and reports through a bool when its wait ends, so a test can step frames with Tick and see in
 * which frame the routine resumes. The layout test needs no fixture and keeps its world on the
 * stack.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

class ImageTest : public test::WorldTest {};

// Keeps raw pointers across the co_await, so the bool must outlive the routine. The flag is set
// when the wait ends, whether the tween ran out or was stopped by its image going away; image is
// not touched after that point.
Routine Fade(Image* image, float to, float seconds, bool* ended) {
    Tween t = FadeTo(*image, to, seconds);
    auto done = t.WaitForCompletion();
    co_await done;
    *ended = true;
}

TEST_F(ImageTest, AlphaFadesThroughATween) {
    auto* view = GameObject::Create("FadeView");
    auto* image = view->CreateChild("FadeImage")->AddComponent<Image>();
    image->SetColor({0.1f, 0.2f, 0.3f, 0.2f});
    bool ended = false;
    Routines::Run(Fade(image, 1.0f, 0.5f, &ended));
    // 15 ticks of 1/60 s are half of the fade: 0.2 + (1.0 - 0.2) * 0.5 = 0.6.
    Tick(15);
    EXPECT_FLOAT_EQ(image->alpha(), 0.6f);
    EXPECT_EQ(glm::vec3(image->color()), glm::vec3(0.1f, 0.2f, 0.3f));  // only the alpha moves
    Tick(15);
    EXPECT_EQ(image->alpha(), 1.0f);
    EXPECT_FALSE(ended);  // the routine sees it in the next frame's routine step
    Tick(1);
    EXPECT_TRUE(ended);

    // Back to clear, then the image goes mid-fade: the tween stops quietly and the routine goes on.
    ended = false;
    Routines::Run(Fade(image, 0.0f, 1.0f, &ended));
    Tick(30);
    EXPECT_FLOAT_EQ(image->alpha(), 0.5f);
    Object::Destroy(image->gameObject().parent());
    Tick(1);  // destroyed at the end of this frame
    EXPECT_FALSE(ended);
    Tick(1);  // the routine sees the tween stopped
    EXPECT_TRUE(ended);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_THAT(log.Lines(), ::testing::ElementsAre());
}

TEST_F(ImageTest, ColourTweenAndClone) {
    auto* go = GameObject::Create("img");
    auto* image = go->AddComponent<Image>();
    image->SetSprite("UI/fade.png");
    image->SetRaycastTarget(false);
    image->SetColor({0, 0, 0, 0});
    ColorTo(*image, {1, 1, 1, 1}, 1.0f);
    Tick(30);
    EXPECT_EQ(image->color(), glm::vec4(0.5f));

    GameObject* copy = GameObject::Instantiate(*go);
    auto* copied = copy->GetComponent<Image>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, image);
    EXPECT_EQ(copied->sprite(), "UI/fade.png");
    EXPECT_FALSE(copied->raycastTarget());
    EXPECT_EQ(copied->color(), glm::vec4(0.5f));
}

TEST(RectTransformTest, StretchAndFixedLayout) {
    test::TestWorld tw;
    const UiRect screen{{0, 0}, {720, 1280}};
    auto* root = engine::GameObject::Create("Canvas");
    auto* panel = root->AddComponent<RectTransform>();
    // Anchor point (360, 640) plus the offset (0, 100) puts the centre at (360, 740); half of 400
    // x 200 to each side gives (160, 640) to (560, 840).
    panel->SetFixed({0.5f, 0.5f}, {400, 200}, {0, 100});
    auto* child = root->CreateChild("Fill")->AddComponent<RectTransform>();  // stretch by default
    child->SetOffsets({10, 10}, {-10, -10});

    const UiRect p = panel->WorldRect(screen);
    EXPECT_EQ(p.min, glm::vec2(160, 640));
    EXPECT_EQ(p.max, glm::vec2(560, 840));
    const UiRect c = child->WorldRect(screen);
    EXPECT_EQ(c.min, glm::vec2(170, 650));
    EXPECT_EQ(c.max, glm::vec2(550, 830));
    EXPECT_TRUE(c.Contains({300, 700}));
    // Inside the panel, which starts at x 160, but left of the child's edge at 170.
    EXPECT_FALSE(c.Contains({165, 700}));

    RectTransform full;
    EXPECT_EQ(full.Resolve(screen).max, screen.max);
}

}  // namespace
