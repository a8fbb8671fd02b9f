/*
 * Checks the small framework helpers at their edges: guarded calls through SafeCall, the multicast
 * Callback, child and component lookup on scene objects, and touch queries. The call tests need no
 * world; their handlers append to a local vector, and its order shows what ran and when. The
 * lookup and touch tests use a WorldTest fixture because they create objects or feed pointer
 * input. The touch test ticks after each change to tw.input and before it queries the result.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/Callback.h"
#include "framework/InputUtility.h"
#include "framework/SceneObjectExtension.h"
#include "framework/SystemUtility.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using TavikLib::Callback;
using TavikLib::SceneEvent;
using TavikLib::SystemUtility::SafeCall;
using ::testing::ElementsAre;

TEST(SafeCallTest, CallsOnlyWhatIsSet) {
    std::vector<std::string> calls;

    // Nothing here can write to calls, so the real check is that each SafeCall returns normally.
    // Calling an empty std::function directly would throw std::bad_function_call, and calling
    // through the null pointers would be undefined.
    std::function<void()> unset;
    std::function<void(int)> unsetWithArg;
    void (*nullFunction)() = nullptr;
    Callback<> emptyCallback;
    SceneEvent<std::string> emptyEvent;
    const SceneEvent<>* noEvent = nullptr;
    SafeCall(unset);
    SafeCall(unsetWithArg, 1);
    SafeCall(nullFunction);
    SafeCall(emptyCallback);
    SafeCall(emptyEvent, std::string("x"));
    SafeCall(noEvent);
    EXPECT_TRUE(calls.empty());

    // The argument after the callee is passed on to the handler, hence "function 7". The event is
    // given by address here and by reference above; both forms are accepted.
    std::function<void(int)> withArg = [&](int v) { calls.push_back("function " + std::to_string(v)); };
    SceneEvent<> event;
    event.AddListener([&] { calls.push_back("event 1"); });
    event.AddListener([&] { calls.push_back("event 2"); });
    SafeCall(withArg, 7);
    SafeCall(&event);
    EXPECT_THAT(calls, ElementsAre("function 7", "event 1", "event 2"));
}

TEST(CallbackTest, MulticastRunsInOrderAddedAndAssignmentReplaces) {
    std::vector<int> seen;
    Callback<int> callback;
    callback += [&](int v) { seen.push_back(v); };
    // Add does the same as += but hands back the id that Remove needs later. The factors 1, 10 and
    // 100 make the order visible: 2 gives 2, 20, 200.
    const auto id = callback.Add([&](int v) { seen.push_back(v * 10); });
    callback += [&](int v) { seen.push_back(v * 100); };
    SafeCall(callback, 2);
    EXPECT_THAT(seen, ElementsAre(2, 20, 200));

    seen.clear();
    // The second Remove with the same id finds nothing and returns false. The two handlers left
    // keep their order, so 3 gives 3 and 300, without 30.
    EXPECT_TRUE(callback.Remove(id));
    EXPECT_FALSE(callback.Remove(id));
    callback(3);
    EXPECT_THAT(seen, ElementsAre(3, 300));

    seen.clear();
    // Assignment drops both remaining handlers, so 4 gives -4 alone.
    callback = [&](int v) { seen.push_back(-v); };
    callback(4);
    EXPECT_THAT(seen, ElementsAre(-4));

    callback = nullptr;
    EXPECT_FALSE(callback);
    callback += std::function<void(int)>();  // an empty handler is not added
    EXPECT_FALSE(callback);

    // A copy, as of a component by Instantiate, starts without the handlers; a move keeps them.
    callback += [&](int v) { seen.push_back(v); };
    const Callback<int> copy(callback);
    EXPECT_FALSE(copy);
    const Callback<int> moved(std::move(callback));
    EXPECT_TRUE(moved);
}

TEST(CallbackTest, HandlerMayReplaceTheFieldWhileItRuns) {
    std::vector<std::string> seen;
    Callback<> callback;
    // The handler assigns to the callback that is running it. The call in progress still reaches
    // "second", and only the next call sees the replacement, so two calls leave three entries.
    callback += [&] {
        seen.push_back("first");
        callback = [&] { seen.push_back("replacement"); };
    };
    callback += [&] { seen.push_back("second"); };
    callback();  // the list taken before the first handler runs
    callback();
    EXPECT_THAT(seen, ElementsAre("first", "second", "replacement"));

    // A single handler that replaces itself is not destroyed under its own feet.
    std::string text = "payload";
    Callback<> single;
    // text is captured by value and so lives inside the handler that is being cleared. Reading it
    // after the assignment works only if the running call keeps the handler alive.
    single = [&, text] {
        single = nullptr;
        seen.push_back(text);
    };
    single();
    EXPECT_EQ(seen.back(), "payload");
    EXPECT_FALSE(single);
}

class ExtensionTest : public test::WorldTest {
protected:
    // Has no frame hooks and no state; it serves only as a component type to search for.
    struct Marker : engine::Behaviour {
        Marker() : Behaviour(FrameHooks::None) {}
    };
};

TEST_F(ExtensionTest, GetChildrenLooksAtEachChildsOwnFlag) {
    engine::GameObject* root = engine::GameObject::Create("Root");
    engine::GameObject* a = root->CreateChild("a");
    engine::GameObject* b = root->CreateChild("b");
    engine::GameObject* c = root->CreateChild("c");
    a->CreateChild("grandchild");
    b->SetActive(false);
    root->SetActive(false);  // the parent's flag does not matter

    const auto names = [](const std::vector<engine::Transform*>& ts) {
        std::vector<std::string> out;
        for (auto* t : ts) out.push_back(t->gameObject().name());
        return out;
    };
    // Only b is left out, since its own flag is off; a and c are listed although their parent is
    // inactive. The grandchild is missing from all results because only direct children count.
    EXPECT_THAT(names(TavikLib::SceneObjectExtension::GetChildren(*root, false)), ElementsAre("a", "c"));
    EXPECT_THAT(names(TavikLib::SceneObjectExtension::GetChildren(*root, true)), ElementsAre("a", "b", "c"));
    EXPECT_THAT(names(TavikLib::TransformExtension::GetChildren(root->transform(), false)), ElementsAre("a", "c"));
    EXPECT_EQ(TavikLib::TransformExtension::GetChildren(c->transform(), true).size(), 0u);
}

TEST_F(ExtensionTest, FindComponentByNameOrPath) {
    engine::GameObject* root = engine::GameObject::Create("Root");
    engine::GameObject* panel = root->CreateChild("Panel");
    engine::GameObject* button = panel->CreateChild("Button");
    Marker* marker = button->AddComponent<Marker>();
    panel->CreateChild("Label");

    struct Case {
        const char* name;
        Marker* expected;
    };
    // Names are paths from the object searched. "Button" alone gives null because it is not a
    // direct child of root, and "Panel/Label" gives null because that object exists but has no
    // Marker.
    for (const Case& c : {Case{"Panel/Button", marker}, Case{"Panel/Label", nullptr}, Case{"Panel", nullptr},
                          Case{"Button", nullptr}, Case{"Panel/Missing", nullptr}, Case{"", nullptr}}) {
        EXPECT_EQ(TavikLib::SceneObjectExtension::FindComponent<Marker>(*root, c.name), c.expected) << c.name;
        EXPECT_EQ(TavikLib::TransformExtension::FindComponent<Marker>(root->transform(), c.name), c.expected) << c.name;
    }
    EXPECT_EQ(TavikLib::SceneObjectExtension::FindComponent<engine::Transform>(*panel, "Button"), &button->transform());
}

class InputUtilityTest : public test::WorldTest {};

TEST_F(InputUtilityTest, TouchPositionAndPresence) {
    tw.input.SetPointer({50.0f, 60.0f}, false);  // a mouse without its button is no touch
    Tick();
    EXPECT_EQ(TavikLib::InputUtility::GetTouchPos(0), glm::vec2(0.0f, 0.0f));
    EXPECT_FALSE(TavikLib::InputUtility::IsAnyTouchOn());
    tw.input.SetPointer({50.0f, 60.0f}, true);  // its held button acts as finger 0
    Tick();
    EXPECT_EQ(TavikLib::InputUtility::GetTouchPos(0), glm::vec2(50.0f, 60.0f));
    EXPECT_TRUE(TavikLib::InputUtility::IsAnyTouchOn());

    tw.input.SetPointer({0.0f, 0.0f}, false);
    Tick(2);
    // Fingers 1 and 2 are read back at positions 0 and 1, so GetTouchPos takes an index among the
    // current touches, not a finger id.
    tw.input.Press(1, {10.0f, 20.0f});
    tw.input.Press(2, {30.0f, 40.0f});
    Tick();
    EXPECT_TRUE(TavikLib::InputUtility::IsAnyTouchOn());
    EXPECT_EQ(TavikLib::InputUtility::GetTouchPos(0), glm::vec2(10.0f, 20.0f));
    EXPECT_EQ(TavikLib::InputUtility::GetTouchPos(1), glm::vec2(30.0f, 40.0f));

    tw.input.ReleaseAll();
    Tick(2);
    EXPECT_FALSE(TavikLib::InputUtility::IsAnyTouchOn());
    EXPECT_EQ(TavikLib::InputUtility::GetTouchPos(0), glm::vec2(0.0f, 0.0f));
}

}  // namespace
