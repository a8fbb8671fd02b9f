#pragma once
// StopSignals: SIGINT and SIGTERM ask a headless run to stop. The handler only records the
// signal; the session sees it between frames and ends as after its last frame (the state dump
// written, the log complete). A second signal of either kind ends the process at once.

namespace skillet {

class StopSignals {
public:
    // Installs the handlers and forgets an earlier signal; the default actions come back once
    // one has arrived.
    static void Install();
    // The signal that asked to stop; 0 while none has.
    static int Received();
    // "SIGTERM", "SIGINT" or "a signal".
    static const char* Name(int signal);
};

}  // namespace skillet
