/*
 * Turns SIGINT and SIGTERM into a value that ordinary code can poll: the handler stores the signal
 * number in one atomic, and Received returns it until Install clears it.
 */
#include "app/skillet/StopSignals.h"

#include <atomic>
#include <csignal>

#include <signal.h>

namespace skillet {
namespace {

std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free atomic");

// Async-signal-safe only: a lock-free store and signal().
extern "C" void OnStopSignal(int signal) {
    g_received.store(signal, std::memory_order_relaxed);
    // Both defaults return whichever signal came first, so SIGINT followed by SIGTERM also ends
    // the process.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace

void StopSignals::Install() {
    g_received.store(0, std::memory_order_relaxed);
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Restartable system calls interrupted by the handler resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignals::Received() {
    return g_received.load(std::memory_order_relaxed);
}

const char* StopSignals::Name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "a signal";
    }
}

}  // namespace skillet
