/*
 * Makes behaviours throw from lifecycle hooks, delayed calls and routines, and checks that the
 * world catches each throw, logs it with the object's path and goes on with the frame. Faulty
 * picks its throwing hook from a static string set just before it is created. The tests then tick
 * the world and compare the error lines and the hook counts.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Methods.h"
#include "engine/core/Ref.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Throws from the hook it is told to; counts the hooks that ran.
class Faulty : public Behaviour {
public:
    // AddComponent takes no arguments and runs Awake before it returns, so setting throwIn
    // afterwards would be too late for the Awake case.
    static inline std::string s_next;  // the hook the next Faulty made throws from
    Faulty() : throwIn(s_next) {}

    std::string throwIn;
    Ref<GameObject> missing;  // empty: using it throws
    int updates = 0;
    int lateUpdates = 0;

    // The reference is never assigned, so the arrow operator throws before name() is reached.
    void Explode() { (void)missing->name(); }
    void Start() override {
        if (throwIn == "Start") Explode();
    }
    void Update() override {
        ++updates;
        if (throwIn == "Update") Explode();
    }
    void LateUpdate() override {
        ++lateUpdates;
        if (throwIn == "LateUpdate") throw std::out_of_range("index 3 of 2");
    }
    void Fire() { throw std::runtime_error("bad delayed call"); }
    Routine Crash() {
        // The wait puts the throw in a later tick, when the world resumes the routine, and not
        // inside StartRoutine.
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }

protected:
    void Awake() override {
        if (throwIn == "Awake") Explode();
    }
};

class HookExceptionTest : public test::WorldTest {
protected:
    void SetUp() override { Methods::Register<Faulty>("Fire", &Faulty::Fire); }

    Faulty* Make(const std::string& hook) {
        GameObject* root = GameObject::Create("Stage");
        GameObject* child = root->CreateChild("Cup");
        Faulty::s_next = hook;
        auto* f = child->AddComponent<Faulty>();
        // Cleared so that a Faulty made later without Make, such as the healthy one, throws
        // nowhere.
        Faulty::s_next.clear();
        return f;
    }
    std::vector<std::string> Errors() const { return log.Sink().Lines(LogLevel::Error); }
};

constexpr const char* kEmptyRef = "use of an empty or destroyed engine object reference";

TEST_F(HookExceptionTest, FrameHooksThatThrowAreLoggedOnceWithThePathAndTheFrameGoesOn) {
    struct Case {
        const char* hook;
        std::string line;
    };
    const Case cases[] = {
        {"Start", std::string("[World] '/Stage/Cup': Start threw: ") + kEmptyRef},
        {"Update", std::string("[World] '/Stage/Cup': Update threw: ") + kEmptyRef},
        {"LateUpdate", "[World] '/Stage/Cup': LateUpdate threw: index 3 of 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hook);
        log.Clear();
        Faulty* faulty = Make(c.hook);
        auto* healthy = GameObject::Create("Other")->AddComponent<Faulty>();
        Tick(3);
        // Update and LateUpdate throw in all three ticks, yet only one line is logged.
        EXPECT_THAT(Errors(), ElementsAre(c.line));
        EXPECT_EQ(healthy->updates, 3);  // the rest of the frame ran every time
        EXPECT_EQ(healthy->lateUpdates, 3);
        EXPECT_EQ(faulty->updates, 3);  // a throw ends the call, not the behaviour
        // The parent is Stage, so Cup goes with it. The extra Tick carries out both destructions
        // before the next case counts errors.
        Object::Destroy(faulty->gameObject().parent());
        Object::Destroy(&healthy->gameObject());
        Tick();
    }
}

TEST_F(HookExceptionTest, AwakeDelayedCallAndOwnedRoutineThrowsAreCaught) {
    Faulty* awake = Make("Awake");
    EXPECT_THAT(Errors(), ElementsAre(std::string("[World] '/Stage/Cup': Awake threw: ") + kEmptyRef));
    Tick();
    EXPECT_EQ(awake->updates, 1);  // it still takes part after its failed Awake

    log.Clear();
    Faulty* other = Make("");
    // The log path uses the name at the time of the throw, so Lid appears although the object was
    // created as Cup.
    other->gameObject().SetName("Lid");
    other->Invoke("Fire", 0.0);
    other->StartRoutine(other->Crash());
    Tick(2);
    EXPECT_THAT(Errors(), ElementsAre("[World] '/Stage/Lid': Invoke 'Fire' threw: bad delayed call",
                                      "[World] '/Stage/Lid': routine threw: routine failed"));
}

}  // namespace
