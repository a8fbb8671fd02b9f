/*
 * Drives named method calls on behaviours through a test world whose ticks are 1/60 s. The fixture
 * registers methods by name, the tests queue or make calls by that name, and ticking the world
 * fires the queued ones once their due time is reached.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Methods.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Bell : public Behaviour {
public:
    void Ring() { rings.push_back(Time::frameCount()); }
    void RingTimes(int n) { count += n; }
    std::vector<uint64_t> rings;
    int count = 0;
};

class LoudBell : public Bell {};

class DelayedCallTest : public test::WorldTest {
protected:
    void SetUp() override {
        Methods::Register<Bell>("Ring", &Bell::Ring);
        Methods::Register<Bell>("RingTimes", &Bell::RingTimes);
    }
};

TEST_F(DelayedCallTest, InvokeCallsByNameWhenDue) {
    Tick();  // frame 1
    auto* bell = GameObject::Create("bell")->AddComponent<Bell>();
    // Called in frame 1 at 1/60 s, so the call is due at 31/60 s, which is frame 31.
    bell->Invoke("Ring", 0.5);
    EXPECT_TRUE(bell->IsInvoking("Ring"));
    Tick(30);
    EXPECT_EQ(bell->rings, (std::vector<uint64_t>{31}));
    EXPECT_FALSE(bell->IsInvoking());
}

TEST_F(DelayedCallTest, RepeatingAndCancel) {
    auto* bell = GameObject::Create("bell")->AddComponent<LoudBell>();  // base-class registration
    // A zero delay still waits for the next tick. The third call falls exactly on tick 31, so a
    // late-rounding timer would give only two.
    bell->InvokeRepeating("Ring", 0.0, 0.25);
    Tick(31);
    EXPECT_EQ(bell->rings.size(), 3u);  // at 1/60, 0.25+1/60 and 0.5+1/60
    bell->CancelInvoke("Ring");
    Tick(30);
    EXPECT_EQ(bell->rings.size(), 3u);
}

TEST_F(DelayedCallTest, ArgumentsConvertAndUnknownNamesAreLogged) {
    auto* bell = GameObject::Create("bell")->AddComponent<Bell>();
    EXPECT_TRUE(bell->CallMethod("RingTimes", MethodArg(3)));
    // The float is converted to the int parameter, so count becomes 3 + 2 = 5.
    EXPECT_TRUE(bell->CallMethod("RingTimes", MethodArg(2.0f)));
    EXPECT_EQ(bell->count, 5);
    EXPECT_FALSE(bell->CallMethod("Nope"));
    bell->Invoke("Nope", 0.0);
    Tick();
    EXPECT_TRUE(log.Contains("Invoke: 'Nope' on 'bell' is not a registered method"));
}

TEST_F(DelayedCallTest, DestroyedTargetDropsItsCalls) {
    GameObject* go = GameObject::Create("bell");
    auto* bell = go->AddComponent<Bell>();
    // Due after six frames, but the object goes at the end of the first.
    bell->Invoke("Ring", 0.1);
    Object::Destroy(go);
    Tick(20);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
