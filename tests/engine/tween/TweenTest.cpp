/*
 * Steps tweens frame by frame and checks their values, completion callbacks and handle states.
 * Sixty ticks make one second, so expected values can be worked out from frame counts. Tweens run
 * either on a plain float without a target or on a transform, whose destruction stops them; later
 * tests await tweens from routines. The last test makes its own world so that it can end inside
 * the test.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

#include <vector>

using namespace engine;

namespace {

class TweenTest : public test::WorldTest {
protected:
    // A float tween on `value` with no target object.
    Tween FloatTween(float to, float seconds) {
        // The null target means that no object's destruction ends this tween. Both lambdas work on
        // the fixture's one `value`, so two of these running together would overwrite each other.
        return Tweens::To<float>(
            nullptr, [this] { return value; }, [this](const float& v) { value = v; }, to, seconds);
    }
    float value = 0.0f;
};

TEST_F(TweenTest, EasingsAtKnownTimes) {
    struct Case {
        Ease ease;
        std::vector<float> expected;  // after 15, 30, 45, 60 frames of a 1 s tween from 2 to 4
    };
    // Each value is 2 + 2e, with e the eased progress at 0.25, 0.5, 0.75 and 1. InQuad at a
    // quarter: 0.25² = 0.0625, so 2.125.
    const std::vector<Case> cases = {
        {Ease::Linear, {2.5f, 3.0f, 3.5f, 4.0f}},
        {Ease::InOutCubic, {2.125f, 3.0f, 3.875f, 4.0f}},  // 4t³ below half, 1 - 4(1-t)³ above
        {Ease::InQuad, {2.125f, 2.5f, 3.125f, 4.0f}},
        {Ease::OutCubic, {2.0f + 2.0f * (1.0f - 0.421875f), 3.75f, 2.0f + 2.0f * (1.0f - 0.015625f), 4.0f}},
    };
    for (const Case& c : cases) {
        value = 2.0f;
        int completions = 0;
        Tween t = FloatTween(4.0f, 1.0f).SetEase(c.ease).OnComplete([&] { ++completions; });
        for (int step = 0; step < 4; ++step) {
            Tick(15);
            EXPECT_FLOAT_EQ(value, c.expected[step]) << int(c.ease) << " at " << (step + 1) * 15;
        }
        EXPECT_TRUE(t.IsComplete());
        EXPECT_EQ(value, 4.0f);  // exactly the target
        // Extra frames after the end show that the callback isn't run again and that a finished
        // tween leaves the active list.
        Tick(10);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(Tweens::ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenFirstAdvances) {
    Tween t = FloatTween(1.0f, 0.5f);
    value = 0.5f;  // set after creation, before the first step
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    Tick(15);
    // Halfway from 0.5 to 1. A start value read at creation would have been 0 and given 0.5 here.
    EXPECT_FLOAT_EQ(value, 0.75f);
    Tick(15);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsOrFinishes) {
    int completions = 0;
    Tween a = FloatTween(1.0f, 1.0f).OnComplete([&] { ++completions; });
    Tick(30);
    a.Kill();
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(a.IsComplete());
    Tick(60);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(completions, 0);

    // Starts from the 0.5 where the killed tween left the value. Kill(true) then jumps to the
    // target and runs the callback at once, without waiting for a tick.
    Tween b = FloatTween(3.0f, 1.0f).OnComplete([&] { ++completions; });
    Tick(1);
    b.Kill(true);
    EXPECT_EQ(value, 3.0f);
    EXPECT_TRUE(b.IsComplete());
    b.Kill(true);  // no longer active: nothing
    Tick(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ZeroDurationEndsInItsFirstStep) {
    int completions = 0;
    Tween t = FloatTween(1.0f, 0.0f).OnComplete([&] { ++completions; });
    // Even with no duration nothing is written at creation; the value changes and the callback
    // runs in the first step.
    EXPECT_EQ(value, 0.0f);
    Tick(1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ScaledByDefaultUnscaledOnRequest) {
    float other = 0.0f;
    Tween scaled = FloatTween(1.0f, 1.0f);
    Tween unscaled = Tweens::To<float>(
                         nullptr, [&] { return other; }, [&](const float& v) { other = v; }, 1.0f, 1.0f)
                         .SetUnscaled();
    Time::SetTimeScale(0.5f);
    Tick(30);
    // Thirty frames are 0.5 s of real time but 0.25 s at half speed. With the scale at 0, the next
    // thirty finish the unscaled tween and leave the other where it was.
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FLOAT_EQ(other, 0.5f);
    Time::SetTimeScale(0.0f);
    Tick(30);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(unscaled.IsComplete());
    EXPECT_TRUE(scaled.IsActive());
}

TEST_F(TweenTest, TransformTweensAndADestroyedTargetStopsQuietly) {
    GameObject* go = GameObject::Create("mover");
    go->transform().SetLocalPosition({1, 2, 3});
    int completions = 0;
    Tween move = Tweens::LocalMove(go->transform(), {3, 2, 1}, 1.0f).OnComplete([&] { ++completions; });
    // Overlaps with `move` on y. By the half, `move` alone would give 1.5, but the later tween
    // writes last and gives 3, halfway from 2 to 4. It therefore starts from the original y, not
    // from one `move` has already changed.
    Tween lift = Tweens::LocalMoveY(go->transform(), 4.0f, 1.0f).OnComplete([&] { ++completions; });
    Tween grow = Tweens::Scale(go->transform(), {2, 2, 2}, 0.5f).OnComplete([&] { ++completions; });
    Tick(30);
    // The x and z of the position tween, the y of the later axis tween (both write each frame).
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 3.0f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().z, 2.0f);
    EXPECT_EQ(go->transform().localScale(), glm::vec3(2.0f));
    // Only the half-second scale tween has finished by now.
    EXPECT_EQ(completions, 1);

    Object::Destroy(go);
    Tick(1);  // destroyed at the end of this frame; the tweens still stepped
    Tick(60);
    // Losing the target ends a tween without completing it: no callback, no log line, and nothing
    // left in the active list.
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(move.IsComplete());
    EXPECT_FALSE(lift.IsComplete());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_THAT(log.Lines(), ::testing::ElementsAre());
}

TEST_F(TweenTest, KillByTarget) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Tween ta = Tweens::LocalMoveX(a->transform(), 1.0f, 1.0f);
    Tween ta2 = Tweens::LocalMoveZ(a->transform(), 1.0f, 1.0f);
    Tween tb = Tweens::LocalMoveX(b->transform(), 1.0f, 1.0f);
    // The target is matched by the transform's address, and the result is the number of tweens
    // ended. No frame has run yet, but finishing still writes each tween's own axis and leaves y
    // at 0.
    EXPECT_EQ(Tweens::Kill(&a->transform(), true), 2);
    EXPECT_TRUE(ta.IsComplete());
    EXPECT_TRUE(ta2.IsComplete());
    EXPECT_EQ(a->transform().localPosition(), glm::vec3(1, 0, 1));
    EXPECT_TRUE(tb.IsActive());
}

// --- awaiting from a routine: legs chained without losing time ---

class Floater : public Behaviour {
public:
    void Start() override { StartRoutine(Flow(this)); }
    // Bobs around 0: a half-second leg up to 0.5, then one-second legs to -1, 1, -1 and so on. The
    // loop has no end of its own; each pass waits for its leg, notes the frame and flips the
    // target.
    static Routine Flow(Floater* self) {
        const float h = 1.0f;
        const float period = 2.0f;
        Tween first = Tweens::LocalMoveY(self->transform(), h * 0.5f, period * 0.25f).SetEase(Ease::InOutCubic);
        auto wait = first.WaitForCompletion();
        co_await wait;
        self->legEnds.push_back(Time::frameCount());
        float target = -h;
        for (;;) {
            Tween leg = Tweens::LocalMoveY(self->transform(), target, period * 0.5f).SetEase(Ease::InOutCubic);
            auto legDone = leg.WaitForCompletion();
            co_await legDone;
            self->legEnds.push_back(Time::frameCount());
            target = -target;
        }
    }
    std::vector<uint64_t> legEnds;  // frame in which the routine saw each leg end
};

TEST_F(TweenTest, RoutineAwaitsLegsBackToBack) {
    auto* f = GameObject::Create("floater")->AddComponent<Floater>();
    Tick(1);  // Start runs in frame 1; the first leg advances in the same frame
    std::vector<float> ys;
    // `frame` is the number of frames already done, so the position is sampled before the next
    // tick. The 209 passes and the tick above make 210 frames.
    for (int frame = 1; frame < 210; ++frame) {
        if (frame == 30 || frame == 90 || frame == 150) ys.push_back(f->transform().localPosition().y);
        Tick(1);
    }
    // The legs end at 0.5 s, 1.5 s, 2.5 s, 3.5 s of game time: frames 30, 90, 150, 210.
    EXPECT_THAT(ys, ::testing::ElementsAre(0.5f, -1.0f, 1.0f));
    EXPECT_EQ(f->transform().localPosition().y, -1.0f);  // 210 frames done
    // The routine sees each end one frame late, 31 for 30, but the new leg advances in that same
    // frame, so frames 31 to 90 are its full sixty. The end at 210 would be seen in 211, which
    // isn't run.
    EXPECT_THAT(f->legEnds, ::testing::ElementsAre(31u, 91u, 151u));
}

// The handle is taken by value, so the routine keeps its own copy across the wait. `resumed` is
// only a pointer and has to outlive the routine.
Routine AwaitTween(Tween t, bool* resumed) {
    auto done = t.WaitForCompletion();
    co_await done;
    *resumed = true;
}

TEST_F(TweenTest, AwaitingAKilledTweenGoesOn) {
    // At ten seconds the tween can't finish within these few frames, so only the kill can wake the
    // routine, by the next tick.
    Tween t = FloatTween(1.0f, 10.0f);
    bool resumed = false;
    Routines::Run(AwaitTween(t, &resumed));
    Tick(5);
    EXPECT_FALSE(resumed);
    t.Kill();
    Tick(1);
    EXPECT_TRUE(resumed);
}

}  // namespace

namespace {

// Completions that hold their own tween's handle are dropped when the tween cannot complete any
// more (killed, target gone, world gone), so nothing outlives the world (the leak checker sees it).
TEST(TweenLifetime, CompletionsHoldingTheirOwnHandleAreFreed) {
    // Declared outside the block so that its state can still be read after the world is gone.
    Tween survivor;
    int completions = 0;
    {
        test::TestWorld tw;
        float v = 0.0f;
        auto get = [&v] { return v; };
        auto set = [&v](const float& x) { v = x; };
        Tween killed = Tweens::To<float>(nullptr, get, set, 1.0f, 1.0f);
        // Set in a separate statement because the lambda copies the handle, which must already be
        // initialised.
        killed.OnComplete([killed, &completions] { completions += killed.IsComplete() ? 1 : 0; });
        GameObject* go = GameObject::Create("gone");
        Tween orphan = Tweens::LocalMoveX(go->transform(), 1.0f, 1.0f);
        orphan.OnComplete([orphan, &completions] { completions += orphan.IsComplete() ? 1 : 0; });
        // Ten seconds long, so it is still running when the block ends and the world's end is what
        // kills it.
        survivor = Tweens::To<float>(nullptr, get, set, 1.0f, 10.0f);
        survivor.OnComplete([survivor, &completions] { completions += survivor.IsComplete() ? 1 : 0; });
        tw.Tick(1);
        killed.Kill();
        Object::Destroy(go);
        // Destruction takes effect at the end of a frame, so this tick is what takes the target
        // away from `orphan`.
        tw.Tick(1);
    }
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(survivor.State(), TweenState::Killed);
}

}  // namespace
