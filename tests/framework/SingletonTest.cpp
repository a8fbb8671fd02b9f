/*
 * Checks two kinds of singleton in small loaded scenes: one that is found among the loaded
 * objects, and one that is created on demand and can be disposed. The static record of an instance
 * outlives a test's world, so it must read as none once the object is destroyed. Load builds a
 * scene and ticks once, after which its active objects have awoken; destruction takes effect with
 * the next Tick, so the tests tick again before they look for what is gone.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "framework/SceneSingleton.h"
#include "framework/SingletonBehaviour.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fixtures {

class Manager : public TavikLib::SingletonBehaviour<Manager> {
public:
    int checks = 0;
    bool lastCheck = false;

protected:
    void Awake() override {
        ++checks;
        lastCheck = CheckInstance();
    }
};

// Reads the Manager singleton when it is created, before later objects have awoken.
class EarlyReader : public engine::Behaviour {
public:
    Manager* seen = nullptr;

protected:
    void Awake() override { seen = Manager::Instance(); }
};

class Toast : public TavikLib::SceneSingleton<Toast> {
public:
    // Static, because the tests read these after the instance is destroyed.
    static inline int created = 0;
    static inline int disposed = 0;
    static inline bool recordedWhileDisposed = false;
    static inline bool disposeFromOnDisposed = false;

protected:
    void OnCreated() override { ++created; }
    void OnDisposed() override {
        ++disposed;
        // Notes whether the lookup still works inside the hook, so clean-up code there may use
        // Instance.
        recordedWhileDisposed = HasInstance() && Instance() == this;
        if (disposeFromOnDisposed) Dispose();
    }
};

}  // namespace fixtures

namespace {

using fixtures::Manager;
using fixtures::Toast;
using ::testing::ElementsAre;

class SingletonTest : public test::WorldTest {
protected:
    // Loads a scene whose objects are made by `build`.
    void Load(const std::string& name, std::function<void()> build) {
        // The engine keeps the builder after this call, so build is captured by copy. Callbacks
        // can write to a test's locals by reference, since the Tick below runs them before Load
        // returns.
        engine::Scenes::RegisterBuilder(name, [build](engine::Scene) { build(); });
        engine::Scenes::LoadAdditive(name);
        Tick();
    }
};

TEST_F(SingletonTest, SecondInstanceIsReportedAndDestroyedFirstStaysRecorded) {
    Load("First", [] { engine::GameObject::Create("M1")->AddComponent<Manager>(); });
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->lastCheck);

    Load("Second", [] { engine::GameObject::Create("M2")->AddComponent<Manager>(); });
    engine::GameObject* m2 = engine::Scenes::GetByName("Second").RootObjects().front();
    // Watches the object apart from its component, to tell whether the duplicate took its whole
    // object with it.
    const engine::Ref<engine::GameObject> m2Ref(m2);
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_THAT(log.Sink().Lines(engine::LogLevel::Error), ElementsAre("Singletonインスタンスの重複を検知しました"));

    Tick();  // the duplicate goes at the end of its frame; only the component
    ASSERT_TRUE(m2Ref);
    EXPECT_EQ(m2Ref->GetComponent<Manager>(), nullptr);
    EXPECT_EQ(Manager::Instance(), first);
}

TEST_F(SingletonTest, InstanceReadBeforeTheCreationHookRecordsItWithoutError) {
    fixtures::EarlyReader* reader = nullptr;
    Load("World", [&] {
        // Created first, so it awakes first: its lookup finds and records the Manager before that
        // one's Awake has run. When CheckInstance comes later it meets itself on record and must
        // not take that for a duplicate.
        reader = engine::GameObject::Create("Reader")->AddComponent<fixtures::EarlyReader>();
        engine::GameObject::Create("Manager")->AddComponent<Manager>();
    });
    ASSERT_NE(reader->seen, nullptr);
    EXPECT_EQ(reader->seen->checks, 1);
    EXPECT_TRUE(reader->seen->lastCheck);
    EXPECT_EQ(Manager::Instance(), reader->seen);
    EXPECT_TRUE(log.Sink().Lines(engine::LogLevel::Error).empty());
}

TEST_F(SingletonTest, DestroyedInstanceIsSearchedAgain) {
    Load("A", [] { engine::GameObject::Create("M")->AddComponent<Manager>(); });
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);

    engine::Object::Destroy(first);
    Tick();
    EXPECT_EQ(Manager::Instance(), nullptr);

    // A manager loaded later is found by the next lookup, also when its object is inactive
    // at first and activated afterwards.
    Load("B", [] {
        engine::GameObject* go = engine::GameObject::Create("M");
        go->SetActive(false);
        go->AddComponent<Manager>();
    });
    // An inactive object is not found, and this empty answer is not remembered: once activated,
    // the next lookup finds it.
    EXPECT_EQ(Manager::Instance(), nullptr);
    engine::Scenes::GetByName("B").RootObjects().front()->SetActive(true);
    Manager* second = Manager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->lastCheck);
}

TEST_F(SingletonTest, InstanceWithNothingLoadedIsNoneInAFreshWorld) {
    // Records from earlier worlds read as none: their objects were destroyed with the world.
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(Toast::Instance(), nullptr);
    EXPECT_FALSE(Toast::HasInstance());
}

class SceneSingletonTest : public SingletonTest {
protected:
    void SetUp() override {
        // The counters outlive the world. Left alone, the 1 from the first test would turn the 2
        // expected after two creations in the next into 3.
        Toast::created = 0;
        Toast::disposed = 0;
        Toast::recordedWhileDisposed = false;
        Toast::disposeFromOnDisposed = false;
    }
};

TEST_F(SceneSingletonTest, CreateInstanceTwiceMakesOneObjectAndOneOnCreated) {
    Load("Main", [] {});
    Toast* a = Toast::CreateInstance();
    Toast* b = Toast::CreateInstance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(Toast::created, 1);
    EXPECT_TRUE(Toast::HasInstance());
    EXPECT_EQ(Toast::Instance(), a);
    EXPECT_EQ(a->gameObject().name(), "Toast");
    EXPECT_EQ(a->gameObject().scene().Name(), "Main");
    EXPECT_EQ(engine::Scenes::GetByName("Main").RootObjects().size(), 1u);
}

TEST_F(SceneSingletonTest, DisposeDestroysTheBehaviourOnlyAndClearsTheRecord) {
    Load("Main", [] {});
    Toast* toast = Toast::CreateInstance();
    const engine::Ref<engine::GameObject> object(&toast->gameObject());
    toast->Dispose();
    EXPECT_TRUE(Toast::recordedWhileDisposed);  // OnDisposed first, the record is cleared last
    EXPECT_FALSE(Toast::HasInstance());
    EXPECT_EQ(Toast::disposed, 1);
    Tick();
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetComponent<Toast>(), nullptr);
    EXPECT_EQ(Toast::disposed, 1);  // the destruction that followed found no record

    Toast* again = Toast::CreateInstance();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(Toast::created, 2);
}

TEST_F(SceneSingletonTest, DisposeCalledFromOnDisposedRunsItOnce) {
    Load("Main", [] {});
    // The instance is still on record inside OnDisposed, so the nested Dispose has something to
    // act on; unless it is stopped there, the two would call each other without end.
    Toast::disposeFromOnDisposed = true;
    Toast::CreateInstance()->Dispose();
    EXPECT_EQ(Toast::disposed, 1);
    EXPECT_FALSE(Toast::HasInstance());
    Tick();
    EXPECT_EQ(Toast::disposed, 1);
}

TEST_F(SceneSingletonTest, InstanceGoesWithItsScene) {
    Load("Main", [] {});
    Toast::CreateInstance();
    // No Dispose here: destruction by the unload runs OnDisposed as well, with the record still
    // set, so clean-up belongs in that hook and not beside calls to Dispose.
    engine::Scenes::Unload("Main");
    Tick();
    EXPECT_TRUE(Toast::recordedWhileDisposed);
    EXPECT_FALSE(Toast::HasInstance());
    EXPECT_EQ(Toast::Instance(), nullptr);
    EXPECT_EQ(Toast::disposed, 1);
}

}  // namespace
