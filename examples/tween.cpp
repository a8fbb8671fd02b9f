// A tween: an object slides to a target with an easing curve; a routine waits for it and
// chains a second tween. Run: example_tween [FRAMES]
#include "engine/tween/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "platform/headless/HeadlessPlatform.h"

#include <cstdlib>

class Pan : public engine::Behaviour {
public:
    int completed = 0;

protected:
    void Start() override { StartRoutine(Slide()); }

private:
    engine::Routine Slide() {
        engine::Tween right = engine::Tweens::LocalMoveX(transform(), 2.0f, 0.5f).SetEase(engine::Ease::InOutCubic);
        right.OnComplete([this] { ++completed; });
        engine::Until slid = right.WaitForCompletion();
        co_await slid;
        engine::Log::Info("[Pan] at x = {0}", transform().localPosition().x);
        engine::Tween grow = engine::Tweens::Scale(transform(), glm::vec3(1.5f), 0.25f);
        grow.OnComplete([this] { ++completed; });
        engine::Until grown = grow.WaitForCompletion();
        co_await grown;
        engine::Log::Info("[Pan] scale {0}", transform().localScale().x);
    }
};

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 60;
    platform::HeadlessPlatform headless({.workerThreads = 0});  // tasks run at once: the same run every time
    engine::World world(headless.Ports());
    Pan* pan = engine::GameObject::Create("Pan")->AddComponent<Pan>();
    for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60.0);
    const bool ok = pan->completed == 2 && pan->transform().localPosition().x == 2.0f;
    engine::Log::Info("[Pan] {0} tweens completed", pan->completed);
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
