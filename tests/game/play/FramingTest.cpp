// The run camera's framing on every shipped map: a finger drags the pan from one lane end to the
// other and back all the way to the goal, and in every frame the pan, the hand and the first two
// cups of the chain stand inside the safe area of a 9:16 phone, a tall 9:19.5 phone (with a
// notch) and a 3:4 tablet; and the camera never comes near a machine, a hopper or an arch.

#include "engine/camera/Camera.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "game/play/CameraControl.h"
#include "game/play/PanFraming.h"
#include "game/play/Player.h"
#include "support/StageRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct ScreenShape {
    const char* name;
    glm::vec2 size;
    float safeTop;  // pixels under the notch
};
constexpr ScreenShape kShapes[] = {
    {"9:16", {720.0f, 1280.0f}, 0.0f},
    {"9:19.5", {720.0f, 1560.0f}, 90.0f},
    {"3:4", {960.0f, 1280.0f}, 0.0f},
};

class FramingTest : public ::testing::TestWithParam<int> {
protected:
    FramingTest() { engine::Log::SetConsoleEnabled(false); }
    ~FramingTest() override { engine::Log::SetConsoleEnabled(true); }
    engine::ScopedLogCapture log;
};

TEST_P(FramingTest, ThePanHandAndFirstCupsStayOnScreenAtBothLaneEndsAndTheCameraPassesNothing) {
    test::StageRun run(GetParam());
    ASSERT_TRUE(run.Build());
    run.Tick(2);
    float fingerX = 360.0f;
    run.input.Press(0, {fingerX, 300.0f});
    Game::Player& player = *run.player();
    const float limit = player.XLimit();
    bool reachedLeft = false;
    bool reachedRight = false;
    int framesChecked = 0;
    int failures = 0;
    // Swings as quick as a finger makes them (30 pixels a frame, 1800 a second) between the edges
    // of the screen, each end held for a second and a half; that takes the runner to both lane ends.
    constexpr float kStep = 30.0f;
    float target = 720.0f;
    int held = 0;
    constexpr float kRoom = 1.0f;
    // Held by reference: the corn models among them are destroyed as the corn changes.
    std::vector<engine::Ref<engine::MeshRenderer>> meshes;
    for (engine::MeshRenderer* mesh : run.map()->GetComponentsInChildren<engine::MeshRenderer>())
        meshes.emplace_back(mesh);
    ASSERT_GT(meshes.size(), 20u);
    // Until the first cup reaches the goal and the result camera takes over.
    auto* cameras = run.map()->Find("CameraControl")->GetComponent<Game::CameraControl>();
    for (int frame = 0; frame < 60 * 60 && cameras->CameraIndex() == 0; ++frame) {
        if (fingerX != target) {
            fingerX = target > fingerX ? std::min(target, fingerX + kStep) : std::max(target, fingerX - kStep);
            run.input.Move(0, {fingerX, 300.0f});
        } else if (++held == 90) {
            held = 0;
            target = target > 0.0f ? 0.0f : 720.0f;
        }
        run.Tick();
        const float x = player.transform().position().x;
        reachedLeft = reachedLeft || x <= -limit;
        reachedRight = reachedRight || x >= limit;
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        // Nothing of the map (a machine, a hopper, an arch) comes within a unit of the camera.
        const glm::vec3 eye = camera->transform().position();
        for (const engine::Ref<engine::MeshRenderer>& ref : meshes) {
            const engine::MeshRenderer* mesh = ref.Get();
            if (!mesh) continue;
            engine::Bounds b = mesh->bounds();
            b.min -= glm::vec3(kRoom);
            b.max += glm::vec3(kRoom);
            if (b.Contains(eye) && ++failures <= 5)
                ADD_FAILURE() << "frame " << frame << ": the camera passes through "
                              << engine::ObjectPath(mesh->gameObject());
        }
        for (const ScreenShape& shape : kShapes) {
            const engine::UiRect safe{{0.0f, 0.0f}, {shape.size.x, shape.size.y - shape.safeTop}};
            const Game::PanFrame f = Game::FramePan(player, *camera, shape.size, safe);
            ++framesChecked;
            if (f.onScreen && f.panRect) continue;
            if (++failures > 5) continue;  // the first few are enough to see what went wrong
            ADD_FAILURE() << shape.name << ", frame " << frame << ", pan x " << x << ": "
                          << (f.panRect ? "the pan or a part beside it leaves the safe area" : "no pan in view")
                          << (f.panRect
                                  ? " (pan box " + std::to_string(f.panRect->min.x) + ".." +
                                        std::to_string(f.panRect->max.x) + " x, " + std::to_string(f.panRect->min.y) +
                                        ".." + std::to_string(f.panRect->max.y) + " y)"
                                  : "");
        }
    }
    EXPECT_EQ(cameras->CameraIndex(), 1);
    EXPECT_GT(player.transform().position().z, 150.0f);
    EXPECT_TRUE(reachedLeft);
    EXPECT_TRUE(reachedRight);
    EXPECT_GT(framesChecked, 3 * 60 * 15);
    EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryMap, FramingTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Map" + std::to_string(info.param); });

}  // namespace
