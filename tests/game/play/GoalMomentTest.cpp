// The goal moment of map 0 as the player sees it through the result camera, on a 9:16 phone, a
// tall 9:19.5 phone and a 3:4 tablet: the sign's text above the character and clear of its
// mouth, the corn ending in the mouth, a level camera, and the fire the character breathes after
// burnt corn on the screen. The character keeps its mouth two levels down and clip 3's event.

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/play/GoalAnimation.h"
#include "game/play/PanFraming.h"
#include "game/play/Popcorn.h"
#include "support/StageRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr glm::vec2 kShapes[] = {{720.0f, 1280.0f}, {720.0f, 1560.0f}, {960.0f, 1280.0f}};

class GoalMomentTest : public ::testing::Test {
protected:
    GoalMomentTest() { engine::Log::SetConsoleEnabled(false); }
    ~GoalMomentTest() override { engine::Log::SetConsoleEnabled(true); }

    // Map 0 with the finger held still, or dragged into the fire at the left lane edge.
    std::unique_ptr<test::StageRun> Start(bool intoTheFire) {
        auto run = std::make_unique<test::StageRun>(0);
        EXPECT_TRUE(run->Build());
        run->Tick(2);
        run->input.Press(0, {360.0f, 300.0f});
        if (intoTheFire) {  // to the left edge before the fire at z 112
            EXPECT_TRUE(run->TickUntil([&] { return run->player()->transform().position().z >= 96.0f; }, 60 * 60));
            for (float x = 360.0f; x > 120.0f; x -= 8.0f) {
                run->input.Move(0, {x, 300.0f});
                run->Tick();
            }
        }
        return run;
    }
    static glm::vec2 Project(const engine::Camera& camera, glm::vec2 screen, glm::vec3 p) {
        const glm::vec4 clip = camera.ProjectionMatrix(screen.x / screen.y) * camera.ViewMatrix() * glm::vec4(p, 1.0f);
        return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
    }
    static bool OnScreen(glm::vec2 p, glm::vec2 screen) {
        return p.x >= 0.0f && p.y >= 0.0f && p.x <= screen.x && p.y <= screen.y;
    }

    engine::ScopedLogCapture log;
};

TEST_F(GoalMomentTest, TheCharacterKeepsItsMouthTwoLevelsDownAndTheFireEventOfClip3) {
    auto run = Start(false);
    engine::GameObject* character = run->map()->Find("GoalCharacter");
    ASSERT_NE(character, nullptr);
    ASSERT_GE(character->transform().childCount(), 1u);
    const engine::GameObject* first = character->GetChild(0);
    ASSERT_NE(first->GetChild(0), nullptr);
    EXPECT_EQ(first->GetChild(0)->name(), "Mouth");
    const auto& clips = character->GetComponent<engine::Animator>()->clips();
    ASSERT_GE(clips.size(), 4u);
    ASSERT_EQ(clips[3]->events().size(), 1u);
    EXPECT_EQ(clips[3]->events()[0].functionName, "MouthFire");
    EXPECT_FLOAT_EQ(clips[3]->events()[0].time, 3.0f);
}

TEST_F(GoalMomentTest, TheSignReadsAboveTheCharacterAndTheCornEndsInItsMouth) {
    auto run = Start(false);
    engine::GameObject* character = run->map()->Find("GoalCharacter");
    engine::GameObject* mouth = character->GetChild(0)->GetChild(0);
    engine::GameObject* sign = run->map()->Find("Goal/Sign");
    ASSERT_NE(sign, nullptr);
    const engine::Canvas* canvas = sign->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->IsWorldSpace());
    std::vector<std::string> texts;
    for (const engine::TextLabel* label : sign->GetComponentsInChildren<engine::TextLabel>())
        texts.push_back(label->text());
    EXPECT_THAT(texts, ::testing::UnorderedElementsAre("GOAL", "ゴール"));

    // Each corn piece is at the mouth in the frame it is eaten (switched off at its path's end).
    std::vector<engine::Ref<Game::Popcorn>> pieces;
    for (engine::Scene scene : run->world->Scenes())
        for (engine::GameObject* root : scene.RootObjects())
            for (Game::Popcorn* p : root->GetComponentsInChildren<Game::Popcorn>(true)) pieces.emplace_back(p);
    const glm::vec3 kNotSeen(-1000.0f);
    std::vector<glm::vec3> lastSeen(pieces.size(), kNotSeen);
    int eaten = 0;
    float highestHead = 0.0f;
    ASSERT_TRUE(run->TickUntil(
        [&] {
            const engine::Bounds head =
                character->GetChild(0)->Find("Shape")->GetComponent<engine::MeshRenderer>()->bounds();
            highestHead = std::max(highestHead, head.max.y);
            for (size_t i = 0; i < pieces.size(); ++i) {
                Game::Popcorn* p = pieces[i].Get();
                if (!p || !p->isGoal()) continue;
                if (p->gameObject().activeInHierarchy()) {
                    lastSeen[i] = p->transform().position();
                } else if (lastSeen[i] != kNotSeen) {
                    const glm::vec3 at = mouth->transform().position();
                    EXPECT_LT(glm::distance(glm::vec2(lastSeen[i].x, lastSeen[i].z), glm::vec2(at.x, at.z)), 0.6f);
                    EXPECT_NEAR(lastSeen[i].y, at.y - 0.4f, 0.6f);  // the puffs stand above the piece
                    lastSeen[i] = kNotSeen;
                    ++eaten;
                }
            }
            return run->player()->isFinish();
        },
        60 * 60));
    EXPECT_GE(eaten, 4);

    // The sign stands above the highest the head reached (its happy jump included), in front.
    const glm::vec2 size = sign->GetComponent<engine::RectTransform>()->sizeDelta * sign->transform().lossyScale().x;
    const glm::vec3 centre = sign->transform().position();
    EXPECT_GT(centre.y - size.y * 0.5f, highestHead);
    // Through the result camera: the whole sign and the mouth on every screen shape, the camera level.
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->transform().right().y, 0.0f, 1e-4f) << "the horizon is level";
    for (const glm::vec2 screen : kShapes) {
        SCOPED_TRACE(::testing::Message() << screen.x << " x " << screen.y);
        for (const float dx : {-0.5f, 0.5f})
            for (const float dy : {-0.5f, 0.5f})
                EXPECT_TRUE(
                    OnScreen(Project(*camera, screen, centre + glm::vec3(dx * size.x, dy * size.y, 0)), screen));
        const std::optional<engine::UiRect> m = Game::ScreenBox(*mouth, *camera, screen);
        ASSERT_TRUE(m.has_value());
        EXPECT_TRUE(OnScreen(m->min, screen) && OnScreen(m->max, screen));
        // The sign is clear of the mouth on the screen.
        EXPECT_GT(Project(*camera, screen, centre - glm::vec3(0, size.y * 0.5f, 0)).y, m->max.y);
    }
}

TEST_F(GoalMomentTest, TheFireAfterBurntCornIsOnScreen) {
    auto run = Start(true);
    auto* character = run->map()->Find("GoalCharacter")->GetComponent<Game::GoalAnimation>();
    ASSERT_TRUE(run->TickUntil([&] { return character->Fire() != nullptr; }, 60 * 60));
    run->TickSeconds(0.5);
    const auto* fire = character->Fire()->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(fire, nullptr);
    ASSERT_GT(fire->particleCount(), 10u);
    const engine::Camera* camera = engine::Camera::main();
    for (const glm::vec2 screen : kShapes) {
        SCOPED_TRACE(::testing::Message() << screen.x << " x " << screen.y);
        size_t seen = 0;
        for (const glm::vec3& p : fire->positions()) seen += OnScreen(Project(*camera, screen, p), screen);
        EXPECT_GT(seen * 2, fire->particleCount()) << seen << " of " << fire->particleCount() << " on screen";
    }
}

}  // namespace
