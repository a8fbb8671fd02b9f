/*
 * Starts the opener program for an accepted web address and reaps it on a detached thread. Open
 * raises the shared count m_running, the thread lowers it when the child has ended, and WaitIdle
 * polls it.
 */
#include "platform/sdl/XdgUrlOpener.h"

#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {

XdgUrlOpener::XdgUrlOpener(std::string program) : m_program(std::move(program)) {}

XdgUrlOpener::~XdgUrlOpener() {
    // Waits at most 2 seconds, so a program that keeps running cannot block shutdown.
    WaitIdle(2000);
}

bool XdgUrlOpener::Open(const std::string& url) {
    if (!engine::IsWebUrl(url)) {
        engine::Log::Warn("[UrlOpener] not an http or https address, not opened");
        return false;
    }
    // The argument list takes non-const char pointers, so both strings are copied into writable,
    // zero-terminated buffers.
    std::vector<char> program(m_program.begin(), m_program.end());
    program.push_back('\0');
    std::vector<char> arg(url.begin(), url.end());
    arg.push_back('\0');
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.data(), nullptr, nullptr, argv, environ);
    // The spawn call returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        engine::Log::Warn("[UrlOpener] cannot run {0}: {1}", m_program, std::strerror(rc));
        return false;
    }
    // Reaped on a helper thread; a failing program is reported when it ends.
    ++*m_running;
    // Captures copies and a share of the counter, not this, so the thread may outlive the object.
    std::thread([pid, running = m_running, name = m_program] {
        int status = 0;
        // Tries again when a signal interrupts the wait.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status)) {
            engine::Log::Warn("[UrlOpener] {0} failed (ended by a signal)", name);
        } else if (WEXITSTATUS(status) != 0) {
            engine::Log::Warn("[UrlOpener] {0} failed (exit code {1})", name, WEXITSTATUS(status));
        }
        --*running;
    }).detach();
    return true;
}

bool XdgUrlOpener::WaitIdle(int timeoutMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_running->load() > 0) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace platform
