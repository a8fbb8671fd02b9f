#pragma once
// FrameLogFile: a log sink that writes every line to a file led by the number of the frame it
// was logged in ("f=1234 [SceneManager] ..."), frames counting World::Tick calls from 0 (lines
// before the first frame count as frame 0). The run loop tells it the frame before each tick;
// lines from worker threads take the frame running at the time. The console keeps the plain
// lines. A folder or a named pipe is refused (a pipe never holds the run); a write that fails
// is reported once, with its cause, and the lines lost are counted when the file closes.

#include "engine/core/Log.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace skillet {

class FrameLogFile final : public engine::LogSink {
public:
    // Null, with one error line, when the file cannot be opened.
    static std::shared_ptr<FrameLogFile> Open(const std::filesystem::path& path);
    ~FrameLogFile() override;

    void Write(engine::LogLevel level, std::string_view line) override;

    // The frame whose lines come next.
    void SetFrame(uint64_t frame) { m_frame.store(frame, std::memory_order_relaxed); }

private:
    FrameLogFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    const int m_fd;
    const std::string m_path;
    std::mutex m_mutex;
    uint64_t m_lost = 0;  // lines not written
    std::atomic<uint64_t> m_frame{0};
};

}  // namespace skillet
