#pragma once
// FrameLogFile: a log sink that writes every line to a file led by the number of the frame it
// was logged in ("f=1234 [SceneManager] ..."), frames counting World::Tick calls from 0 (lines
// before the first frame count as frame 0). The run loop tells it the frame before each tick;
// lines from worker threads take the frame running at the time. The console keeps the plain
// lines.

#include "engine/core/Log.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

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
    explicit FrameLogFile(std::FILE* file) : m_file(file) {}
    std::FILE* m_file;
    std::mutex m_mutex;
    std::atomic<uint64_t> m_frame{0};
};

}  // namespace skillet
