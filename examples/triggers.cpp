// Triggers: a falling cup passes through a trigger zone; the zone's behaviour hears the enter and
// the exit. Run: example_triggers [FRAMES]
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "platform/headless/HeadlessPlatform.h"

#include <cstdlib>

class HeatZone : public engine::Behaviour {
public:
    int enters = 0;
    int exits = 0;

protected:
    void OnTriggerEnter(engine::Collider& other) override {
        ++enters;
        engine::Log::Info("[HeatZone] {0} entered", other.gameObject().name());
    }
    void OnTriggerExit(engine::Collider& other) override {
        ++exits;
        engine::Log::Info("[HeatZone] {0} left", other.gameObject().name());
    }
};

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 90;
    platform::HeadlessPlatform headless({.workerThreads = 0});  // tasks run at once: the same run every time
    engine::World world(headless.Ports());
    engine::GameObject* zone = engine::GameObject::Create("HeatZone");
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetSize({2, 1, 2});
    box->SetTrigger(true);
    auto* heat = zone->AddComponent<HeatZone>();

    engine::GameObject* cup = engine::GameObject::Create("Cup");
    cup->transform().SetPosition({0, 3, 0});
    cup->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    cup->AddComponent<engine::Rigidbody>();  // falls with gravity

    for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60.0);
    return heat->enters == 1 && heat->exits == 1 ? EXIT_SUCCESS : EXIT_FAILURE;
}
