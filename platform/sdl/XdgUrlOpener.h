#pragma once
// XdgUrlOpener: opens web addresses in the desktop's browser by running `xdg-open <url>`
// directly (posix_spawnp with an argument list: no shell ever sees the address). Anything but a
// well-formed http or https address is refused with one warning; a missing program, or one
// that ends with a failure, gives one warning line. The program is waited for on a helper
// thread, so Open returns at once.

#include "engine/ports/UrlOpener.h"

#include <atomic>
#include <memory>
#include <string>

namespace platform {

class XdgUrlOpener final : public engine::UrlOpener {
public:
    // `program` is looked up on PATH; tests pass another.
    explicit XdgUrlOpener(std::string program = "xdg-open");
    ~XdgUrlOpener() override;

    bool Open(const std::string& url) override;

    // Waits (up to `timeoutMs`) until every started program has ended; for tests.
    bool WaitIdle(int timeoutMs) const;

private:
    std::string m_program;
    std::shared_ptr<std::atomic<int>> m_running = std::make_shared<std::atomic<int>>(0);
};

}  // namespace platform
