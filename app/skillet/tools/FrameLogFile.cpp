/*
 * Writes log lines from several threads to one file, each stamped with the frame number last set.
 */
#include "app/skillet/tools/FrameLogFile.h"

#include <fmt/format.h>

namespace skillet {

std::shared_ptr<FrameLogFile> FrameLogFile::Open(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        engine::Log::Error("[FrameLogFile] cannot open the log file: {0}", path.string());
        return nullptr;
    }
    return std::shared_ptr<FrameLogFile>(new FrameLogFile(file));
}

FrameLogFile::~FrameLogFile() {
    if (m_file) std::fclose(m_file);
}

void FrameLogFile::Write(engine::LogLevel, std::string_view line) {
    const std::string text = fmt::format("f={} {}\n", m_frame.load(std::memory_order_relaxed), line);
    // The text is built before the lock, which keeps lines whole; the flush gets each one out of
    // the process's buffer before the next.
    std::lock_guard lock(m_mutex);
    std::fwrite(text.data(), 1, text.size(), m_file);
    std::fflush(m_file);
}

}  // namespace skillet
