/*
 * Drives animators frame by frame at 1/60 s and checks which events fire, how objects are posed
 * and when states change. Tests build a controller in code or parse it from JSON, put it on an
 * object beside an EventLog, tick the world, and compare frame numbers, curve values and log
 * lines. Handlers are found by registered name, so registration must come before playback. Frames
 * count from 1 and clip time is frames / 60 times the speeds of state and animator, which is where
 * the expected numbers come from.
 */
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Methods.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/TestWorld.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Takes the animation events by name and notes the frame and argument of each call.
class EventLog : public Behaviour {
public:
    // The argument is kept as text so that handlers taking an int, a string or nothing can share
    // one list, and the order between them is preserved.
    struct Call {
        std::string name;
        uint64_t frame;
        std::string arg;
    };
    void Hit(int value) { calls.push_back({"Hit", Time::frameCount(), std::to_string(value)}); }
    void Say(std::string text) { calls.push_back({"Say", Time::frameCount(), text}); }
    // Takes no argument, the counterpart of an event that is added without a parameter.
    void Start0() { calls.push_back({"Start0", Time::frameCount(), ""}); }
    // Changes the speed of the animator that is delivering the event, so playback has to cope with
    // its own settings changing during a call. The int is there to match the event's parameter and
    // is not used.
    void Speedup(int) {
        calls.push_back({"Speedup", Time::frameCount(), ""});
        GetComponent<Animator>()->speed = 2.0f;
    }
    // Picks out the frames of one handler in call order; a handler called twice in one frame gives
    // that frame twice.
    std::vector<uint64_t> Frames(const std::string& name) const {
        std::vector<uint64_t> out;
        for (const Call& c : calls)
            if (c.name == name) out.push_back(c.frame);
        return out;
    }
    std::vector<Call> calls;
    // Lets Instantiate copy an object that carries this log; the clone test looks for the
    // component on the copy.
    std::unique_ptr<Component> Clone() const override { return CloneAs<EventLog>(); }
};

class AnimatorTest : public test::WorldTest {
protected:
    // The flag is static because the method table outlives a single test, while SetUp runs before
    // each of them.
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            registered = true;
            Methods::Register<EventLog>("Hit", &EventLog::Hit);
            Methods::Register<EventLog>("Say", &EventLog::Say);
            Methods::Register<EventLog>("Start0", &EventLog::Start0);
            Methods::Register<EventLog>("Speedup", &EventLog::Speedup);
        }
    }

    // One state playing `clip`.
    static std::shared_ptr<AnimatorController> Single(std::shared_ptr<AnimationClip> clip, bool loop = true) {
        // The clip gets index 0 as the first one added, which is what the state refers to. With
        // only one state and no transitions, playback starts in "Play" and stays there. The clip
        // stays shared with the caller, who can still change it.
        auto c = std::make_shared<AnimatorController>();
        c->AddClip(std::move(clip));
        c->AddState({.name = "Play", .clip = 0, .speed = 1.0f, .loop = loop});
        return c;
    }

    // Puts the log and the animator on the same object, since events are delivered to the
    // behaviours there. Each call points `events` at the newest log, so a test with two animators
    // must save the first pointer before making the second.
    Animator* Make(std::shared_ptr<AnimatorController> controller, const char* name = "Character") {
        GameObject* go = GameObject::Create(name);
        events = go->AddComponent<EventLog>();
        auto* a = go->AddComponent<Animator>();
        a->SetController(std::move(controller));
        return a;
    }

    // Log of the object made last by Make; null until then.
    EventLog* events = nullptr;
};

using Frames = std::vector<uint64_t>;

// One playback set-up and the frames it must give. An event fires in the frame whose step reaches
// its time: 0.75 s at speed 2 takes 0.375 s, or 22.5 frames, so it comes in frame 23.
struct EventCase {
    const char* name;
    float speed;
    float eventTime;
    bool loop;
    Frames expected;  // frames (of 120 at 1/60 s) in which the event fires; clip is 1 s long
};

// Adds the parameter to the plain fixture, so the cases share Make and Single with the other
// tests.
class AnimatorEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEventTest, FiresOncePerCrossing) {
    const EventCase& c = GetParam();
    auto clip = std::make_shared<AnimationClip>("Clip", 1.0f);
    clip->AddEvent({.time = c.eventTime, .functionName = "Hit", .parameter = 7});
    Animator* a = Make(Single(clip, c.loop));
    a->speed = c.speed;
    Tick(120);
    // Compares the whole list, so a missing call, a doubled one and one that is a frame late all
    // fail.
    EXPECT_EQ(events->Frames("Hit"), c.expected);
    ASSERT_FALSE(events->calls.empty());
    EXPECT_EQ(events->calls[0].arg, "7");
    EXPECT_TRUE(log.Lines().empty());
}

// At speed 2 the 1 s clip takes 30 frames. An event at 0.5 s is first reached in frame 15 and then
// once per loop, in frames 45, 75 and 105. The last argument turns the case name into the test's
// suffix, for which only letters, digits and underscores are allowed.
INSTANTIATE_TEST_SUITE_P(
    Playback, AnimatorEventTest,
    ::testing::Values(EventCase{"MidSpeed1", 1.0f, 0.5f, true, {30, 90}},
                      EventCase{"MidSpeed2", 2.0f, 0.5f, true, {15, 45, 75, 105}},
                      // Time 0 fires on entry and again at every wrap; the end fires at each wrap too.
                      EventCase{"StartSpeed1", 1.0f, 0.0f, true, {1, 60, 120}},
                      EventCase{"EndSpeed2", 2.0f, 1.0f, true, {30, 60, 90, 120}},
                      EventCase{"OnceWithoutLoop", 2.0f, 0.75f, false, {23}},
                      EventCase{"EndWithoutLoop", 1.0f, 1.0f, false, {60}}),
    [](const auto& info) { return std::string(info.param.name); });

// The events are added with the later one first, so the clip has to deliver by time and not by
// order of adding. The crossings are at 0.02, 0.05, 0.12, 0.15, 0.22 and 0.25 s.
TEST_F(AnimatorTest, LongFrameDeliversEveryCrossedEventInOrder) {
    auto clip = std::make_shared<AnimationClip>("Clip", 0.1f);
    clip->AddEvent({.time = 0.05f, .functionName = "Say", .parameter = std::string("b")});
    clip->AddEvent({.time = 0.02f, .functionName = "Say", .parameter = std::string("a")});
    Make(Single(clip));
    // Calls the world directly because one long step is needed; the fixture's Tick counts frames
    // of 1/60 s.
    world.Tick(0.25);  // two and a half loops in one frame; the third "b", at 0.25 s, ends it
    std::string order;
    for (const auto& call : events->calls) order += call.arg;
    EXPECT_EQ(order, "ababab");
}

TEST_F(AnimatorTest, EventAddedAtRunTimeReachesEveryAnimatorOfTheClip) {
    // The goal character's case: an event added to a shared clip, which then doubles the speed.
    auto clip = std::make_shared<AnimationClip>("Eat", 4.0f);
    // Both animators get this one controller, and so the same clip object; adding an event through
    // either is seen by the other.
    auto controller = Single(clip, false);
    Animator* first = Make(controller, "First");
    // Saved now, because the next Make points `events` at the second object's log.
    EventLog* firstLog = events;
    Animator* second = Make(controller, "Second");
    Tick(60);  // 1 s in
    // The first check finds the list empty and adds the event; the second then sees it through the
    // shared clip and adds nothing. Without the guard the clip would hold two events and each
    // animator would be called twice.
    if (first->clips()[0]->events().empty()) first->clips()[0]->AddEvent({3.0f, "Speedup", 0});
    if (second->clips()[0]->events().empty()) second->clips()[0]->AddEvent({3.0f, "Speedup", 0});
    EXPECT_EQ(clip->events().size(), 1u);
    Tick(120);
    // At speed 1 the event at 3 s is reached in frame 180, the last of these ticks. The new speed
    // therefore counts from frame 181 on.
    EXPECT_EQ(firstLog->Frames("Speedup"), (Frames{180}));
    EXPECT_EQ(events->Frames("Speedup"), (Frames{180}));
    EXPECT_EQ(second->speed, 2.0f);
    Tick(30);  // 1 s more of clip time at speed 2: the clip has ended
    EXPECT_FLOAT_EQ(second->GetCurrentState().normalizedTime, 1.0f);
}

// The event comes up in each of the four loops, yet the report appears once, so a looping clip
// does not fill the log.
TEST_F(AnimatorTest, EventThatNoBehaviourTakesIsLoggedOnce) {
    auto clip = std::make_shared<AnimationClip>("Wave", 0.5f);
    clip->AddEvent({.time = 0.25f, .functionName = "Missing"});
    Make(Single(clip));
    Tick(120);  // four loops
    EXPECT_EQ(
        log.Lines(),
        (std::vector<std::string>{"Animator on 'Character': no behaviour takes the event 'Missing' of clip 'Wave'"}));
}

// One clip with four curves: a position two levels down, a rotation on the animator's own object
// (empty path), a stepped scale, and a path that does not exist. The bad path costs one log line
// and must not stop the others.
TEST_F(AnimatorTest, CurvesPoseTheObjectAndChildrenByPath) {
    auto clip = std::make_shared<AnimationClip>("Reach", 1.0f);
    clip->AddCurve({.path = "Arm/Hand",
                    .property = CurveProperty::Position,
                    .keys = {{1.0f, {0, 2, 0}}, {0.0f, {0, 0, 0}}}});  // unsorted on purpose
    clip->AddCurve({.path = "", .property = CurveProperty::Rotation, .keys = {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}}});
    clip->AddCurve({.path = "Arm",
                    .property = CurveProperty::Scale,
                    .interpolation = Interpolation::Constant,
                    .keys = {{0.0f, {1, 1, 1}}, {0.5f, {2, 2, 2}}}});
    clip->AddCurve({.path = "Nowhere", .property = CurveProperty::Position, .keys = {{0.0f, {1, 1, 1}}}});
    GameObject* go = GameObject::Create("Character");
    Transform& hand = go->CreateChild("Arm")->CreateChild("Hand")->transform();
    Transform& arm = *go->transform().Find("Arm");
    auto* a = go->AddComponent<Animator>();
    a->SetController(Single(clip, false));

    Tick(15);  // 0.25 s
    // A quarter of the way through: 0.25 of 2 units and 0.25 of 90 degrees. The constant curve
    // still holds its first key, since the next one is at 0.5 s.
    EXPECT_NEAR(hand.localPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(go->transform().localEulerAngles().y, 22.5f, 1e-2f);
    EXPECT_EQ(arm.localScale(), glm::vec3(1.0f));
    Tick(15);
    EXPECT_NEAR(hand.localPosition().y, 1.0f, 1e-4f);
    // Frame 30 lands on the key at 0.5 s, and the stepped value switches in that same frame.
    EXPECT_EQ(arm.localScale(), glm::vec3(2.0f));
    Tick(60);  // past the end of a non-looping clip: the last pose holds
    EXPECT_NEAR(hand.localPosition().y, 2.0f, 1e-4f);
    EXPECT_NEAR(go->transform().localEulerAngles().y, 90.0f, 1e-2f);
    EXPECT_EQ(
        log.Lines(),
        (std::vector<std::string>{"Animator on 'Character': clip 'Reach' animates 'Nowhere', which is not below it"}));
}

// With evenly spaced keys on a line the smooth curve must be that line, so x equals the time.
// Before the first key and after the last the end values hold, with no extrapolation.
TEST_F(AnimatorTest, SmoothCurvePassesThroughKeysWithoutOvershootOnALine) {
    AnimationCurve c{.interpolation = Interpolation::Smooth, .keys = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {2, 0, 0}}}};
    EXPECT_NEAR(c.Evaluate(0.5f).x, 0.5f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(1.0f).x, 1.0f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(1.75f).x, 1.75f, 1e-5f);
    EXPECT_EQ(c.Evaluate(-1.0f).x, 0.0f);
    EXPECT_EQ(c.Evaluate(3.0f).x, 2.0f);
}

// --- parameters and transitions ---

class TransitionTest : public AnimatorTest {
protected:
    // Idle (looping) -> Eat on `conditions`; Eat has an event at 0 on entry.
    std::shared_ptr<AnimatorController> Controller(ParameterType type, float defaultValue,
                                                   std::vector<AnimatorCondition> conditions) {
        // Order matters here: the parameter, clips and states are referred to by the index they
        // get on being added, and Idle is where playback starts because it comes first.
        auto c = std::make_shared<AnimatorController>();
        c->AddParameter("p", type, defaultValue);
        c->AddClip(std::make_shared<AnimationClip>("Idle", 1.0f));
        auto eat = std::make_shared<AnimationClip>("Eat", 0.5f);
        eat->AddEvent({.time = 0.0f, .functionName = "Start0"});
        c->AddClip(eat);
        c->AddState({.name = "Idle", .clip = 0});
        c->AddState({.name = "Eat", .clip = 1, .loop = false});
        // The controller has a single parameter, so callers give just mode and threshold and the
        // index is filled in here.
        for (auto& cond : conditions) cond.parameter = 0;
        c->AddTransition({.from = 0, .to = 1, .conditions = std::move(conditions)});
        return c;
    }
};

// `value` is what the parameter is set to and `moves` whether the transition must then be taken.
// The pairs with equal value and threshold show that Greater and Less are strict.
struct ConditionCase {
    ConditionMode mode;
    float threshold;
    int value;
    bool moves;
};

TEST_F(TransitionTest, IntConditions) {
    const ConditionCase cases[] = {
        {ConditionMode::Equals, 3, 3, true},   {ConditionMode::Equals, 3, 2, false},
        {ConditionMode::NotEqual, 3, 2, true}, {ConditionMode::NotEqual, 3, 3, false},
        {ConditionMode::Greater, 1, 2, true},  {ConditionMode::Greater, 2, 2, false},
        {ConditionMode::Less, 2, 1, true},     {ConditionMode::Less, 2, 2, false},
    };
    for (const ConditionCase& k : cases) {
        // Each case gets a fresh animator, because one that has moved to Eat has no way back to
        // Idle.
        Animator* a = Make(Controller(ParameterType::Int, 0, {{.mode = k.mode, .threshold = k.threshold}}));
        // With the default 0 only NotEqual and Less can hold at once; set the value first.
        a->SetInteger("p", k.value);
        Tick();
        EXPECT_EQ(a->IsInState("Eat"), k.moves) << int(k.mode) << " " << k.threshold << " " << k.value;
        // The tick after Destroy lets the object go before the next case creates another of the
        // same name.
        Object::Destroy(&a->gameObject());
        Tick();
    }
}

// The default is true and the condition wants false, so nothing moves until the value is set. Ten
// frames of the 1 s Idle clip give a normalised time of 10/60.
TEST_F(TransitionTest, BoolConditionAndEntryEvent) {
    Animator* a = Make(Controller(ParameterType::Bool, 1, {{.mode = ConditionMode::False}}));
    EXPECT_TRUE(a->GetBool("p"));  // the default
    Tick(10);
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_NEAR(a->GetCurrentState().normalizedTime, 10.0f / 60.0f, 1e-5f);
    a->SetBool("p", false);
    Tick();
    EXPECT_TRUE(a->IsInState("Eat"));
    EXPECT_EQ(events->Frames("Start0"), (Frames{11}));  // the new state's time-0 event, same frame
    // The change is made at the start of the step, so the whole of frame 11 already counts for
    // Eat: 1/60 s of a 0.5 s clip.
    EXPECT_NEAR(a->GetCurrentState().normalizedTime, (1.0f / 60.0f) / 0.5f, 1e-5f);
}

// A trigger is used up by the transition that takes it, and a transition without conditions leaves
// on its exit time alone. Jump lasts 0.5 s, or 30 frames counting the one that enters it, so it is
// still playing after 1 + 28.
TEST_F(TransitionTest, TriggerIsConsumedAndExitTimeReturns) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("jump", ParameterType::Trigger);
    c->AddParameter("unused", ParameterType::Trigger);
    c->AddClip(std::make_shared<AnimationClip>("Idle", 1.0f));
    c->AddClip(std::make_shared<AnimationClip>("Jump", 0.5f));
    c->AddState({.name = "Idle", .clip = 0});
    c->AddState({.name = "Jump", .clip = 1, .loop = false});
    c->AddTransition({.from = 0, .to = 1, .conditions = {{.parameter = 0, .mode = ConditionMode::True}}});
    c->AddTransition({.from = 1, .to = 0, .hasExitTime = true, .exitTime = 1.0f});
    Animator* a = Make(c);
    Tick(5);
    a->SetTrigger("jump");
    a->SetTrigger("unused");
    Tick();
    EXPECT_TRUE(a->IsInState("Jump"));
    EXPECT_FALSE(a->IsTriggerSet("jump"));
    EXPECT_TRUE(a->IsTriggerSet("unused"));  // no transition took it
    Tick(28);
    EXPECT_TRUE(a->IsInState("Jump"));
    Tick();  // the jump's 30th frame reaches its end
    EXPECT_TRUE(a->IsInState("Idle"));
    // A trigger left set would lead straight back into Jump from Idle in one of these frames.
    Tick(30);
    EXPECT_TRUE(a->IsInState("Idle"));  // consumed: no second jump
    a->SetTrigger("jump");
    // Set and withdrawn between two ticks, so the animator never sees it in a step.
    a->ResetTrigger("jump");
    Tick();
    EXPECT_TRUE(a->IsInState("Idle"));
}

// An exit time on a looping state is a point in each loop, not a threshold that stays passed. When
// the condition turns true at 40/60 of the first loop, 0.5 is already behind, and the next chance
// is at 1.5 loops.
TEST_F(TransitionTest, ExitTimeOnALoopWaitsForTheNextPassWhenLate) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("go", ParameterType::Bool);
    c->AddClip(std::make_shared<AnimationClip>("Idle", 1.0f));
    c->AddState({.name = "Idle", .clip = 0});
    // A state without a clip is allowed; it plays nothing and its time is measured against one
    // second.
    c->AddState({.name = "Next"});
    c->AddTransition({.from = 0,
                      .to = 1,
                      .hasExitTime = true,
                      .exitTime = 0.5f,
                      .conditions = {{.parameter = 0, .mode = ConditionMode::True}}});
    Animator* a = Make(c);
    Tick(40);  // past 0.5 of the first loop
    a->SetBool("go", true);
    Tick(49);  // 89 frames: before 1.5
    EXPECT_TRUE(a->IsInState("Idle"));
    Tick();  // frame 90 = 1.5 loops
    EXPECT_TRUE(a->IsInState("Next"));
}

TEST_F(TransitionTest, ExitTimeAtUnevenSpeedsIsTakenInTheFrameThatReachesIt) {
    auto c = std::make_shared<AnimatorController>();
    // The default of 1 makes the condition true from the start, so only the exit time holds the
    // state back.
    c->AddParameter("go", ParameterType::Bool, 1);
    c->AddClip(std::make_shared<AnimationClip>("Idle", 1.3f));
    c->AddState({.name = "Idle", .clip = 0, .speed = 0.7f});
    c->AddState({.name = "Next"});
    c->AddTransition({.from = 0,
                      .to = 1,
                      .hasExitTime = true,
                      .exitTime = 0.9f,
                      .conditions = {{.parameter = 0, .mode = ConditionMode::True}}});
    // Taken from a state without a clip, which makes the rest of the changing frame visible: if
    // frame 92's remainder were dropped instead of counted for Next, the return would slip from
    // frame 105 to 106.
    c->AddTransition({.from = 1, .to = 0, .hasExitTime = true, .exitTime = 0.25f});
    Animator* a = Make(c);
    a->speed = 1.1f;
    // 0.9 x 1.3 s of clip at 0.7 x 1.1 speed: 1.519 s, reached in frame 92 (91.2 frames).
    Tick(91);
    EXPECT_TRUE(a->IsInState("Idle"));
    Tick();
    EXPECT_TRUE(a->IsInState("Next"));
    // Back after a quarter of Next's one-second measure: 0.25 / 1.1 s after 1.519 s is 1.746 s,
    // frame 105 (the rest of frame 92 already counts for Next).
    Tick(12);
    EXPECT_TRUE(a->IsInState("Next"));
    Tick();
    EXPECT_TRUE(a->IsInState("Idle"));
}

// Covers jumping to a state by name and the answers to wrong names and types. The parameter stays
// at 0 while the transition wants 1, so only Play can bring the animator into Eat.
TEST_F(TransitionTest, PlayAndWrongParametersAreReported) {
    Animator* a = Make(Controller(ParameterType::Int, 0, {{.mode = ConditionMode::Equals, .threshold = 1}}));
    // The second argument is a fraction of the clip: 0.5 starts Eat at 0.25 s of its 0.5 s.
    a->Play("Eat", 0.5f);
    Tick();
    EXPECT_TRUE(a->IsInState("Eat"));
    EXPECT_TRUE(events->Frames("Start0").empty());  // entered halfway: time 0 not crossed
    a->Play("Dance");
    a->SetBool("p", true);
    a->SetInteger("q", 1);
    // Reading an unknown parameter gives 0 and logs as well, hence two equal lines for 'q'. Unlike
    // the missing event handler, each wrong call is reported.
    EXPECT_EQ(a->GetInteger("q"), 0);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Animator on 'Character': no state named 'Dance'",
                               "Animator on 'Character': parameter 'p' is a int, not a bool",
                               "Animator on 'Character': parameter 'q' does not exist",
                               "Animator on 'Character': parameter 'q' does not exist",
                           }));
    // The failed Play left the current state alone.
    EXPECT_TRUE(a->IsInState("Eat"));
}

TEST_F(AnimatorTest, SwitchedOffAnimatorHoldsAndCloneStartsFresh) {
    auto clip = std::make_shared<AnimationClip>("Clip", 1.0f);
    clip->AddEvent({.time = 0.5f, .functionName = "Hit", .parameter = 1});
    auto c = Single(clip);
    c->AddParameter("n", ParameterType::Int, 4);
    Animator* a = Make(c);
    a->speed = 0.5f;
    // Set away from the default of 4 so that the copy shows which of the two it takes.
    a->SetInteger("n", 9);
    Tick(20);
    a->gameObject().SetActive(false);
    Tick(100);
    // The 20 active frames at speed 0.5 give 10/60 s; the 100 inactive ones add nothing. The state
    // can still be read while the object is inactive or active again.
    EXPECT_NEAR(a->GetCurrentState().normalizedTime, 10.0f / 60.0f, 1e-5f);
    a->gameObject().SetActive(true);

    // The copy shares the controller and keeps the speed, but its run-time state starts over:
    // parameters at their defaults and the clip at 0.
    GameObject* copy = GameObject::Instantiate(a->gameObject());
    auto* b = copy->GetComponent<Animator>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->controller(), c);
    EXPECT_EQ(b->speed, 0.5f);
    EXPECT_EQ(b->GetInteger("n"), 4);
    auto* copyLog = copy->GetComponent<EventLog>();
    ASSERT_NE(copyLog, nullptr);
    // The original has 1/3 s of clip time left to the event, which at speed 0.5 takes exactly
    // these 40 frames. The copy needs 60 frames from its start, so its call falls in the 20 that
    // follow.
    Tick(40);  // the original reaches 0.5 s of clip time in this stretch; the copy (from 0) does not
    EXPECT_EQ(events->Frames("Hit").size(), 1u);
    EXPECT_TRUE(copyLog->calls.empty());
    Tick(20);
    EXPECT_EQ(copyLog->Frames("Hit").size(), 1u);
}

// A parameter the controller gains after an animator took it reads its default and can be set
// (the animator's values grow with the controller's list).
TEST_F(AnimatorTest, ParameterAddedToALiveControllerReadsItsDefault) {
    // The controller changes while an animator is using it. Values set earlier must survive the
    // growth: "first" stays 5 and does not fall back to its default of 1.
    auto c = Single(std::make_shared<AnimationClip>("Clip", 1.0f));
    c->AddParameter("first", ParameterType::Int, 1);
    Animator* a = Make(c);
    a->SetInteger("first", 5);
    c->AddParameter("later", ParameterType::Float, 2.5f);
    c->AddParameter("flag", ParameterType::Bool, 1.0f);
    EXPECT_EQ(a->GetFloat("later"), 2.5f);
    EXPECT_TRUE(a->GetBool("flag"));
    a->SetFloat("later", 7.0f);
    EXPECT_EQ(a->GetFloat("later"), 7.0f);
    EXPECT_EQ(a->GetInteger("first"), 5);
    Tick();
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
}

// --- JSON ---

constexpr const char* kGoalJson = R"({
  "parameters": [
    {"name": "reactionType", "type": "int", "default": 0},
    {"name": "isOpenMouth", "type": "bool", "default": true},
    {"name": "speed", "type": "float", "default": 1.5},
    {"name": "poke", "type": "trigger"}
  ],
  "clips": [
    {"name": "Wait", "length": 1.0,
     "curves": [{"path": "Head/Mouth", "property": "scale", "interpolation": "smooth",
                 "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [1, 2, 1]}]}],
     "events": [{"time": 0.5, "function": "Say", "stringParameter": "hi"}]},
    {"name": "Eat", "length": 2.0}
  ],
  "states": [
    {"name": "Wait", "clip": "Wait", "loop": true},
    {"name": "Eat", "clip": "Eat", "speed": 2, "loop": false}
  ],
  "defaultState": "Wait",
  "transitions": [
    {"from": "Wait", "to": "Eat", "conditions": [{"parameter": "isOpenMouth", "mode": "false"}]},
    {"from": "*", "to": "Wait", "conditions": [{"parameter": "poke"}]}
  ]
})";

// Runs a parsed controller through its features: nested curve path, string event, state speed, a
// bool condition and a transition from any state ("*").
TEST_F(AnimatorTest, ControllerFromJsonRuns) {
    auto c = AnimatorController::Parse(kGoalJson, "Goal.controller");
    // A failed parse returns null, so the test stops here and prints the log, which names the
    // field at fault.
    ASSERT_NE(c, nullptr) << ::testing::PrintToString(log.Lines());
    ASSERT_EQ(c->clips().size(), 2u);
    EXPECT_EQ(c->clips()[1]->name(), "Eat");
    EXPECT_EQ(c->states()[1].speed, 2.0f);
    Animator* a = Make(c);
    // The children are made after the controller is set but before the first tick, in time for the
    // curve's path "Head/Mouth" to be found.
    GameObject* mouth = a->gameObject().CreateChild("Head")->CreateChild("Mouth");
    EXPECT_EQ(a->GetFloat("speed"), 1.5f);
    Tick(30);
    EXPECT_NEAR(mouth->transform().localScale().y, 2.0f, 1e-4f);
    ASSERT_EQ(events->calls.size(), 1u);
    EXPECT_EQ(events->calls[0].arg, "hi");
    a->SetBool("isOpenMouth", false);
    Tick(30);  // Eat plays at speed 2: 1 s of its 2
    EXPECT_TRUE(a->IsInState("Eat"));
    EXPECT_NEAR(a->GetCurrentState().normalizedTime, 0.5f, 1e-5f);
    // Needed before the poke: with the bool still false, the transition from Wait would lead
    // straight back to Eat.
    a->SetBool("isOpenMouth", true);
    a->SetTrigger("poke");
    Tick();
    EXPECT_TRUE(a->IsInState("Wait"));
    Tick();
    EXPECT_TRUE(a->IsInState("Wait"));  // the any-state transition did not re-enter it
    // Two frames of the 1 s clip since entry; entering Wait again in the second frame would have
    // given 1/60.
    EXPECT_NEAR(a->GetCurrentState().normalizedTime, 2.0f / 60.0f, 1e-5f);
}

// Each case breaks one thing and expects null plus one line made of the file name, the path to the
// field and the reason. Someone who rewords a message or renames a key must update the line here.
TEST_F(AnimatorTest, BrokenControllerFilesNameTheField) {
    // Supplies an int parameter "n" and a 1 s clip "C" that are correct, so the part passed in is
    // the only source of an error. It is appended before the closing brace and must be a full key
    // with its value.
    auto withState = [](const std::string& extra) {
        return R"({"parameters": [{"name": "n", "type": "int"}], "clips": [{"name": "C", "length": 1}], )" + extra +
               "}";
    };
    const std::pair<std::string, std::string> cases[] = {
        {"{", "AnimatorController Bad.controller: not valid JSON: the text ends early, at byte 1"},
        {R"({"states": []})", "AnimatorController Bad.controller: states: a controller needs at least one state"},
        {withState(R"("states": [{"name": "A", "clip": "X"}])"),
         "AnimatorController Bad.controller: states[0].clip: no clip named \"X\""},
        {withState(R"("states": [{"name": "A", "sped": 1}])"),
         "AnimatorController Bad.controller: states[0].sped: unknown key"},
        {withState(R"("states": [{"name": "A", "speed": -1}])"),
         "AnimatorController Bad.controller: states[0].speed: expected a number of zero or more"},
        {withState(R"("states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}])"),
         "AnimatorController Bad.controller: transitions[0].to: no state named \"B\""},
        {withState(
             R"("states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "n", "mode": "true"}]}])"),
         "AnimatorController Bad.controller: transitions[0].conditions[0].mode: \"true\" does not apply to the "
         "parameter \"n\""},
        {withState(
             R"("states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "n", "mode": "greater"}]}])"),
         "AnimatorController Bad.controller: transitions[0].conditions[0].threshold: missing"},
        {R"({"clips": [{"name": "C", "length": 1, "events": [{"time": 2, "function": "F"}]}], "states": [{"name": "A"}]})",
         "AnimatorController Bad.controller: clips[0].events[0].time: outside the clip (0 to 1 s)"},
        {R"({"clips": [{"name": "C", "length": 1, "curves": [{"property": "colour", "keys": []}]}], "states": [{"name": "A"}]})",
         "AnimatorController Bad.controller: clips[0].curves[0].property: unknown value 'colour' (one of: position, "
         "rotation, scale)"},
        {R"({"clips": [{"name": "C", "length": 1, "events": [{"time": 0, "function": "F", "intParameter": 1, "stringParameter": "x"}]}], "states": [{"name": "A"}]})",
         "AnimatorController Bad.controller: clips[0].events[0]: an event takes at most one parameter"},
        {withState(R"("states": [{"name": "A", "speed": "fast"}])"),
         "AnimatorController Bad.controller: states[0].speed: expected a number, got a string"},
        {withState(R"("states": [{"clip": "C"}])"), "AnimatorController Bad.controller: states[0].name: missing"},
        {R"({"clips": [{"name": "C", "length": 1, "curves": [{"property": "scale", "keys": [{"time": 0, "value": [1, 2]}]}]}], "states": [{"name": "A"}]})",
         "AnimatorController Bad.controller: clips[0].curves[0].keys[0].value: expected an array of 3 numbers, got an "
         "array"},
    };
    for (const auto& [text, line] : cases) {
        // The cases share one log; without clearing, the second case would also see the line of
        // the first.
        log.Clear();
        EXPECT_EQ(AnimatorController::Parse(text, "Bad.controller"), nullptr) << text;
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{line})) << text;
    }
}

}  // namespace

namespace {

// Counts before it throws, so the number of calls is known even though none of them returns
// normally.
class ThrowingHandler : public Behaviour {
public:
    int calls = 0;
    void Boom() {
        ++calls;
        throw std::out_of_range("clip index 3");
    }
};

// An exception from a handler must stay inside event delivery. The event comes in frames 15 and
// 45; both calls reach the handler, but only the first one is logged.
TEST_F(AnimatorTest, EventHandlerThatThrowsIsLoggedOnceAndPlaybackGoesOn) {
    Methods::Register<ThrowingHandler>("Boom", &ThrowingHandler::Boom);
    auto clip = std::make_shared<AnimationClip>("Clip", 0.5f);
    clip->AddEvent({.time = 0.25f, .functionName = "Boom"});
    Animator* a = Make(Single(clip));
    auto* handler = a->gameObject().AddComponent<ThrowingHandler>();
    Tick(60);  // two loops of the clip: the event fires twice
    EXPECT_EQ(handler->calls, 2);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"[World] '/Character': animation event 'Boom' threw: clip index 3"}));
    // Normalised time keeps counting over loops instead of wrapping, so two passes read as 2.0.
    // Had a throw cut a step short, the value would lag behind.
    EXPECT_NEAR(a->GetCurrentState().normalizedTime, 2.0f, 1e-3f);
}

}  // namespace
