/*
 * Checks object lifetime, hierarchy, transforms and cloning by building small trees in the
 * fixture's world and stepping it with Tick. Recorder writes each hook it receives as "id:hook"
 * into the list g_calls points to, and tests compare that list before and after a tick to see both
 * the order and the frame in which hooks run. Destruction takes effect at the end of a tick, so
 * tests check that objects are still there after Destroy and gone after the next Tick.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/TestWorld.h"

#include <glm/gtc/epsilon.hpp>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Points at the running test's list between SetUp and TearDown and is null otherwise. A plain
// global lets cloned Recorders report to the same list without being told of it.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Behaviour {
public:
    std::string id = "r";
    std::unique_ptr<Component> Clone() const override { return CloneAs<Recorder>(); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        // Hooks can still run while the world is taken down after a test, when there is no list to
        // write to, hence the null check.
        if (g_calls) g_calls->push_back(id + ":" + hook);
    }
};

class Other : public Component {
public:
    Ref<GameObject> target;
    std::unique_ptr<Component> Clone() const override { return CloneAs<Other>(); }
    // The map leads from originals to their clones. A target inside the cloned tree is found and
    // replaced by its copy; one outside has no entry and is kept. The cast holds because the key
    // looked up is a GameObject, so its clone is one too.
    void RemapReferences(const CloneMap& map) override {
        auto it = map.find(target.Get());
        if (it != map.end()) target = static_cast<GameObject*>(it->second);
    }
};

class ObjectTest : public test::WorldTest {
protected:
    void SetUp() override { g_calls = &calls; }
    // Base-class parts are destroyed after the members of this class, so the pointer has to be
    // cleared here, before the list itself goes away.
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
};

bool Near(glm::vec3 a, glm::vec3 b) {
    // Compares each axis on its own with a tolerance of 0.0001, since rotations through sines and
    // cosines don't land on whole numbers exactly.
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST_F(ObjectTest, HooksRunInLifecycleOrder) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, before any tick; Start waits for the first frame
    // and comes just ahead of the first Update.
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
    calls.clear();
    Object::Destroy(go);
    EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
    Tick();
    // The doomed object still gets its Update and LateUpdate in this frame, then OnDisable before
    // OnDestroy. Start isn't repeated.
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(ObjectTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Tick();
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    // SetActive itself runs the deferred hooks, with no tick in between. Start is still
    // outstanding at this point.
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    go->SetActive(false);
    EXPECT_EQ(calls.back(), "r:OnDisable");
}

TEST_F(ObjectTest, ActiveInHierarchyFollowsParentsButKeepsOwnFlag) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = root->CreateChild("child");
    GameObject* grandchild = child->CreateChild("grandchild");
    // The child is switched off before the root, so two separate causes make the grandchild
    // inactive. Switching the root on removes one of them; the grandchild becomes active only when
    // the child's own flag is set again.
    child->SetActive(false);
    root->SetActive(false);
    EXPECT_FALSE(grandchild->activeInHierarchy());
    EXPECT_TRUE(grandchild->activeSelf());
    root->SetActive(true);
    EXPECT_FALSE(grandchild->activeInHierarchy()) << "child is still switched off itself";
    child->SetActive(true);
    EXPECT_TRUE(grandchild->activeInHierarchy());
}

TEST_F(ObjectTest, DisabledBehaviourSkipsUpdateAndStartWaitsForEnable) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    // Drops the hooks from adding and disabling the component, so that the list shows just what
    // happens from here on.
    calls.clear();
    Tick(2);
    EXPECT_TRUE(calls.empty());
    r->SetEnabled(true);
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

class Counter : public Behaviour {
public:
    void Update() override { ++updates; }
    int updates = 0;
};
// Overrides no hook. The test below places one before and one between the Counters, so dropping a
// Quiet from the update list must neither skip a neighbour nor run it twice.
class Quiet : public Behaviour {};

TEST_F(ObjectTest, BehavioursWithoutUpdateLeaveTheListWithoutDisturbingOthers) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Quiet>();
    auto* first = go->AddComponent<Counter>();
    go->AddComponent<Quiet>();
    auto* second = go->AddComponent<Counter>();
    Tick(3);
    EXPECT_EQ(first->updates, 3);
    EXPECT_EQ(second->updates, 3);
    // Leaving the list must be reversible for a behaviour that does update: the count stays at 3
    // for the disabled tick and reaches 4 after enabling.
    second->SetEnabled(false);
    Tick();
    EXPECT_EQ(second->updates, 3);
    second->SetEnabled(true);
    Tick();
    EXPECT_EQ(second->updates, 4);
}

TEST_F(ObjectTest, FindsChildrenByNameAndPath) {
    GameObject* root = GameObject::Create("Stage");
    GameObject* a = root->CreateChild("a");
    GameObject* b = a->CreateChild("b");
    root->CreateChild("a");  // a second "a": the first wins
    EXPECT_EQ(root->Find("a"), a);
    EXPECT_EQ(root->Find("a/b"), b);
    EXPECT_EQ(root->transform().Find("a/b"), &b->transform());
    EXPECT_EQ(root->Find("a/x"), nullptr);
    // An empty path finds nothing; it doesn't stand for the object itself.
    EXPECT_EQ(root->Find(""), nullptr);
}

TEST_F(ObjectTest, GetComponentInChildrenHonoursInactiveFlag) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = root->CreateChild("child");
    auto* r = child->AddComponent<Recorder>();
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    // The inactive flag matters for the search through children. Asking the object directly finds
    // the component even while the object is switched off.
    EXPECT_EQ(child->GetComponent<Recorder>(), r);
    EXPECT_EQ(root->GetComponent<Transform>(), &root->transform());
}

TEST_F(ObjectTest, RefReadsEmptyAfterDestructionAndEmptyUseIsCaught) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> goRef(go);
    Ref<Recorder> rRef(r);
    Object::Destroy(go);
    EXPECT_TRUE(goRef) << "still there until the end of the frame";
    Tick();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(rRef);
    EXPECT_TRUE(goRef == nullptr);
    // Using an empty Ref through the arrow throws instead of reaching into the destroyed object.
    EXPECT_THROW(goRef->name(), NullReferenceError);
}

TEST_F(ObjectTest, ATimedDestroyIsKeptByTheWorldAndEndsTheObjectOnScaledTime) {
    const struct {
        const char* what;
        double seconds;
        float timeScale;
        int framesAlive;  // frames ticked with the object still there; -1: never destroyed in 120
    } cases[] = {
        {"half a second", 0.5, 1.0f, 29},     {"a float decimal", 0.3, 1.0f, 17},
        {"at half speed", 0.5, 0.5f, 59},     {"zero: at the end of this frame", 0.0, 1.0f, 0},
        {"negative: as zero", -1.0, 1.0f, 0}, {"paused", 0.5, 0.0f, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Time::SetTimeScale(c.timeScale);
        Ref<GameObject> target = GameObject::Create("Target");
        // The one that asks goes at once; the timer is the world's.
        GameObject* asker = GameObject::Create("Asker");
        // Both sides are the same double literal, so the equality is exact. This case goes through
        // a float argument: 0.3f widens to about 0.30000001, slightly more than 18 sixtieths, and
        // must still end on tick 18 (17 survived), not one later.
        if (c.seconds == 0.3)
            Object::Destroy(target.Get(), 0.3f);
        else
            Object::Destroy(target.Get(), c.seconds);
        Object::Destroy(asker);
        EXPECT_TRUE(target);
        // Counts the ticks the object survives, not the ticks run. Half a second ends in tick 30,
        // which gives 29; at half speed it is tick 60, which gives 59; a zero delay ends in the
        // first tick and gives 0. The limit of 120 ends the loop for the paused case, whose timer
        // never advances.
        int alive = 0;
        while (target && alive < 120) {
            Tick();
            if (target) ++alive;
        }
        EXPECT_EQ(alive, c.framesAlive < 0 ? 120 : c.framesAlive);
        Time::SetTimeScale(1.0f);
        // The paused target is still alive here and has to go, or its pending timer would run on
        // into later cases.
        if (target) Object::Destroy(target.Get());
        Tick();
    }
    // An object destroyed before its timer is simply gone; the timer does nothing more.
    Ref<GameObject> early = GameObject::Create("Early");
    Object::Destroy(early.Get(), 0.1);
    Object::Destroy(early.Get());
    // Ten ticks are more than the 0.1 seconds need, so the timer's due time passes after its
    // object has gone.
    Tick(10);
    EXPECT_FALSE(early);
}

TEST_F(ObjectTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> goRef(go);
    Object::Destroy(r);
    Tick();
    ASSERT_TRUE(goRef);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(calls.back(), "r:OnDestroy");
}

TEST_F(ObjectTest, WorldPositionComposesThroughParents) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = parent->CreateChild("c");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});
    // +Z turned 90 degrees about Y is +X, scaled by 2.
    EXPECT_TRUE(Near(child->transform().position(), {12, 0, 0}));
    // The way back: the offset from the parent is (0, 0, 4), undoing the 90 degree turn gives (-4,
    // 0, 0), and dividing by the scale of 2 gives (-2, 0, 0).
    child->transform().SetPosition({10, 0, 4});
    EXPECT_TRUE(Near(child->transform().localPosition(), {-2, 0, 0}));
}

TEST_F(ObjectTest, ReparentKeepsOrDropsWorldPose) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    b->transform().SetPosition({5, 0, 0});
    c->transform().SetPosition({1, 2, 3});
    // With true the world pose is kept and the local one recomputed: (1, 2, 3) minus b's (5, 0, 0)
    // is (-4, 2, 3). With false, below, those local numbers stay and the world position may
    // change.
    c->SetParent(b, true);
    EXPECT_TRUE(Near(c->transform().position(), {1, 2, 3}));
    EXPECT_TRUE(Near(c->transform().localPosition(), {-4, 2, 3}));
    c->SetParent(a, false);
    EXPECT_TRUE(Near(c->transform().localPosition(), {-4, 2, 3}));
    EXPECT_EQ(c->parent(), a);
    EXPECT_EQ(b->childCount(), 0u);
    EXPECT_FALSE(a->SetParent(c)) << "a parent cannot go below its own child";
}

TEST_F(ObjectTest, TranslateAndRotateInOwnAxes) {
    GameObject* go = GameObject::Create("a");
    go->transform().Rotate({0, 90, 0});
    // Without a Space the step follows the object's own axes, so after the 90 degree turn +Z leads
    // along world +X. The same step in world space then adds to Z.
    go->transform().Translate({0, 0, 1});
    EXPECT_TRUE(Near(go->transform().position(), {1, 0, 0}));
    go->transform().Translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(Near(go->transform().position(), {1, 0, 1}));
    EXPECT_TRUE(Near(go->transform().forward(), {1, 0, 0}));
}

TEST_F(ObjectTest, InstantiateClonesHierarchyAndRemapsInnerReferences) {
    GameObject* original = GameObject::Create("Cup");
    GameObject* lid = original->CreateChild("Lid");
    GameObject* outside = GameObject::Create("Outside");
    auto* inner = original->AddComponent<Other>();
    inner->target = lid;
    auto* outer = lid->AddComponent<Other>();
    outer->target = outside;
    original->AddComponent<Recorder>()->id = "orig";

    GameObject* clone = GameObject::Instantiate(*original);
    ASSERT_NE(clone, original);
    GameObject* cloneLid = clone->Find("Lid");
    ASSERT_NE(cloneLid, nullptr);
    EXPECT_EQ(clone->GetComponent<Other>()->target.Get(), cloneLid);
    EXPECT_EQ(cloneLid->GetComponent<Other>()->target.Get(), outside) << "outside references stay";
    // The id set after AddComponent is copied, and the clone's hooks already report it, so fields
    // are in place before OnEnable runs.
    EXPECT_EQ(clone->GetComponent<Recorder>()->id, "orig");
    EXPECT_EQ(calls.back(), "orig:OnEnable");
}

TEST_F(ObjectTest, InstantiateAndDestroyReturnLiveCount) {
    GameObject* original = GameObject::Create("T");
    original->CreateChild("x")->AddComponent<Recorder>();
    const size_t before = world.LiveObjectCount();
    for (int i = 0; i < 5; ++i) Object::Destroy(GameObject::Instantiate(*original));
    // Each clone adds two to the count, the root and its child, so five add 10. Their components
    // don't count, and the destroyed clones still do until the tick.
    EXPECT_EQ(world.LiveObjectCount(), before + 10);
    Tick();
    EXPECT_EQ(world.LiveObjectCount(), before);
}

}  // namespace
