#include "app/skillet/GameLoop.h"

#include "app/skillet/Session.h"

#include <cstdlib>

namespace skillet {

int RunGame(const Options& options, ProcessClock::time_point started) {
    Session session(options, started);
    if (!session.started()) return EXIT_FAILURE;
    do session.WaitForNextStep();
    while (session.Step());
    return session.Finish();
}

}  // namespace skillet
