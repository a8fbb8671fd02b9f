#pragma once
// Plays a route (app/skillet/tools/Route.h) on a StageRun, as a finger would: down at the
// route's touch point two frames after the build, then standing where the runner should be
// each frame, until the run's result is complete. Shared by the route tests and the route
// search, so it uses no test framework.

#include "app/skillet/tools/Route.h"
#include "game/play/RunResult.h"
#include "support/StageRun.h"

namespace test {

struct RoutePlayed {
    Game::RunResultInfo result;
    bool ended = false;  // the result was complete within the frames allowed
    int frames = 0;      // from the touch
};

inline RoutePlayed PlayRoute(StageRun& run, const std::vector<skillet::RouteStep>& steps, int maxFrames = 60 * 90) {
    RoutePlayed played;
    run.input.ReleaseAll();  // the finger of an earlier run
    run.Tick();
    if (!run.Build() || !run.player() || !run.map()) return played;
    const Game::RunResult* result = run.map()->GetComponent<Game::RunResult>();
    if (!result) return played;
    run.Tick(2);
    skillet::RouteSteering steering(steps);
    run.input.Press(0, {skillet::RouteSteering::kTouchX, 300});
    run.Tick();
    while (!result->Info().complete && played.frames < maxFrames) {
        steering.Next(run.player()->transform().position().z);
        run.input.Move(0, {steering.FingerX(), 300});
        run.Tick();
        ++played.frames;
    }
    played.result = result->Info();
    played.ended = result->Info().complete;
    return played;
}

}  // namespace test
