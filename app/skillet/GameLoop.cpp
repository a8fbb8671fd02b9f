#include "app/skillet/GameLoop.h"

#include "app/skillet/Session.h"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>
#endif

namespace skillet {

#ifdef __EMSCRIPTEN__
namespace {

std::unique_ptr<Session> g_session;  // the page's run, stepped by the browser's frames

void StepFrame() {
    if (g_session->Step()) return;
    emscripten_cancel_main_loop();
    const int code = g_session->Finish();
    g_session.reset();
    emscripten_force_exit(code);
}

}  // namespace
#endif

int RunGame(const Options& options, ProcessClock::time_point started) {
#ifdef __EMSCRIPTEN__
    // In a page the browser calls the step on each animation frame; main returns at once and
    // the run lives on in the page. A headless run (under node) runs in one go, as below.
    if (!options.headless) {
        g_session = std::make_unique<Session>(options, started);
        if (!g_session->started()) return EXIT_FAILURE;
        emscripten_set_main_loop(StepFrame, 0, false);
        return EXIT_SUCCESS;
    }
#endif
    Session session(options, started);
    if (!session.started()) return EXIT_FAILURE;
    do session.WaitForNextStep();
    while (session.Step());
    return session.Finish();
}

}  // namespace skillet
