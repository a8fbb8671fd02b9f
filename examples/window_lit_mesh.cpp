// A window that draws: a pan-coloured cylinder and a cup turning under the game's light, seen by
// a main camera. The SDL platform opens a window where there is a display (a hidden one with
// SDL's offscreen driver otherwise). Run: example_window_lit_mesh [FRAMES] (0: until closed)
#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "platform/sdl/SdlPlatform.h"

#include <cstdlib>
#include <cstring>

// Sits on the cup object alone; the pan has no behaviour and stays still.
class Spin : public engine::Behaviour {
protected:
    // The speed is scaled by the frame time so that the turn does not depend on the frame rate: a
    // delta of 1/60 s gives 60 / 60 = 1 degree about y.
    void Update() override { transform().Rotate({0.0f, 60.0f * engine::Time::deltaTime(), 0.0f}); }
};

int main(int argc, char** argv) {
    // atoi returns 0 for text that is not a number, and 0 means run until closed.
    const int frames = argc > 1 ? std::atoi(argv[1]) : 120;
    platform::SdlPlatformSettings settings;
    settings.window.title = "Lit mesh";
    settings.window.visible = std::getenv("DISPLAY") != nullptr;
    std::string error;
    auto sdl = platform::SdlPlatform::Open(settings, &error);
    if (!sdl) {
        engine::Log::Error("[example] no window: {0}", error);
        return EXIT_FAILURE;
    }
    // The world works through the platform's ports, so it is declared after sdl: locals are
    // destroyed in reverse order, and the world goes first.
    engine::World world(sdl->Ports());

    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag(engine::Camera::kMainCameraTag);
    camera->AddComponent<engine::Camera>()->backgroundColor = {0.75f, 0.90f, 1.0f, 1.0f};
    camera->transform().SetPosition({0.0f, 2.5f, -5.0f});
    // From 2.5 up and 5 back, a 25 degree downward tilt meets the z = 0 plane at about 2.5 - 5 *
    // tan(25) = 0.17, just above the pan's centre.
    camera->transform().SetEulerAngles({25.0f, 0.0f, 0.0f});

    auto* pan = engine::GameObject::Create("Pan")->AddComponent<engine::MeshRenderer>();
    pan->SetMesh("cylinder");
    pan->SetSharedMaterial(engine::Material::Create("Pan", {0.227f, 0.247f, 0.278f, 1.0f}));
    pan->transform().SetLocalScale({2.0f, 0.1f, 2.0f});
    auto* cup = engine::GameObject::Create("Cup")->AddComponent<engine::MeshRenderer>();
    cup->SetMesh("cube");
    cup->SetSharedMaterial(engine::Material::Create("Cup", {0.91f, 0.255f, 0.235f, 1.0f}));
    cup->transform().SetPosition({0.0f, 0.6f, 0.0f});
    cup->gameObject().AddComponent<Spin>();

    // A quit request picked up by PumpEvents still lets that pass tick; the loop ends at the next
    // test.
    for (int i = 0; (frames == 0 || i < frames) && !sdl->quitRequested(); ++i) {
        sdl->PumpEvents();
        world.Tick(1.0 / 60.0);
    }
    const auto& stats = sdl->render().lastStats();
    engine::Log::Info("[example] {0} meshes in {1} draw calls", stats.meshInstances, stats.meshDrawCalls);
    // The pan and the cup differ in both mesh and material, so the last frame is expected to take
    // exactly one draw call for each.
    return stats.meshDrawCalls == 2 ? EXIT_SUCCESS : EXIT_FAILURE;
}
