#include "app/skillet/tools/FrameLogFile.h"

#include "platform/headless/OutputFile.h"

#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <cstring>

namespace skillet {

std::shared_ptr<FrameLogFile> FrameLogFile::Open(const std::filesystem::path& path) {
    std::string error;
    const int fd = platform::OpenOutputStream(path, &error);
    if (fd < 0) {
        engine::Log::Error("[FrameLogFile] cannot open the log file: {0} ({1})", path.string(), error);
        return nullptr;
    }
    return std::shared_ptr<FrameLogFile>(new FrameLogFile(fd, path.string()));
}

FrameLogFile::~FrameLogFile() {
    if (::close(m_fd) != 0 && m_lost == 0) ++m_lost;
    // The sink is gone from the log by now: this line reaches the console.
    if (m_lost > 0) engine::Log::Error("[FrameLogFile] {0} lines not written to the log file: {1}", m_lost, m_path);
}

void FrameLogFile::Write(engine::LogLevel, std::string_view line) {
    const std::string text = fmt::format("f={} {}\n", m_frame.load(std::memory_order_relaxed), line);
    int failure = 0;
    {
        std::lock_guard lock(m_mutex);
        if (platform::WriteAllBytes(m_fd, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())))
            return;
        failure = ++m_lost == 1 ? errno : 0;
    }
    // Reported once, outside the lock: the line comes back here and is counted as lost.
    if (failure != 0)
        engine::Log::Error("[FrameLogFile] cannot write the log file: {0} (write: {1})", m_path,
                           std::strerror(failure));
}

}  // namespace skillet
