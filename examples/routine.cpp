// A routine: a behaviour that waits for time, for a condition and for frames, written as one
// C++20 coroutine. Run: example_routine [FRAMES]
#include "engine/core/Routine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/headless/HeadlessPlatform.h"

#include <cstdlib>

class Oven : public engine::Behaviour {
public:
    bool done = false;
    int heat = 0;

protected:
    void Start() override { StartRoutine(Bake()); }
    void Update() override { ++heat; }

private:
    engine::Routine Bake() {
        engine::Log::Info("[Oven] preheating at frame {0}", engine::Time::frameCount());
        // Bind every awaited value to a named local first (the g++ 12 coroutine rule).
        const engine::Seconds halfSecond(0.5);  // game time: exactly 30 frames of 1/60 s
        co_await halfSecond;
        engine::Log::Info("[Oven] hot after 0.5 s, frame {0}", engine::Time::frameCount());
        engine::Until hotEnough([this] { return heat >= 45; });
        co_await hotEnough;
        engine::Log::Info("[Oven] heat {0} reached", heat);
        const engine::NextFrame nextFrame;
        co_await nextFrame;
        done = true;
    }
};

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 60;
    platform::HeadlessPlatform headless({.workerThreads = 0});  // tasks run at once: the same run every time
    engine::World world(headless.Ports());
    Oven* oven = engine::GameObject::Create("Oven")->AddComponent<Oven>();
    for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60.0);
    engine::Log::Info("[Oven] {0}", oven->done ? "baked" : "still baking");
    return oven->done ? EXIT_SUCCESS : EXIT_FAILURE;
}
