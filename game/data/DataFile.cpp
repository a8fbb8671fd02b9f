#include "game/data/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

namespace Game::data_file {
namespace {

std::string Reason(std::string_view step, int err) {
    return fmt::format("{0}: {1}", step, std::strerror(err));
}

// Closes a descriptor once, keeping errno of the failure being reported.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) {
            const int saved = errno;
            ::close(m_fd);
            errno = saved;
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Closes now; false (errno set) when close reports an error.
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

void WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw DataError(Reason("write", errno));
        }
        done += size_t(n);
    }
}

void SyncFolder(const std::string& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) throw DataError(Reason("open folder", errno));
    if (::fsync(dir.get()) != 0) throw DataError(Reason("sync folder", errno));
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::vector<uint8_t> ReadAll(const std::string& path, size_t maxBytes) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) throw MissingFile(Reason("open", errno));
        throw DataError(Reason("open", errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw DataError(Reason("stat", errno));
    if (!S_ISREG(st.st_mode)) throw DataError("not a regular file");
    if (uint64_t(st.st_size) > maxBytes) throw DataError(fmt::format("larger than {0} bytes", maxBytes));
    std::vector<uint8_t> bytes(size_t(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw DataError(Reason("read", errno));
        }
        if (n == 0) break;  // shrank while reading: keep what was there
        done += size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

void WriteAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string temp = path + ".tmp";
    const std::string folder = std::filesystem::path(path).parent_path().string();
    try {
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (fd.get() < 0) throw DataError(Reason("create " + std::filesystem::path(temp).filename().string(), errno));
        WriteAll(fd.get(), bytes);
        if (::fsync(fd.get()) != 0) throw DataError(Reason("sync", errno));
        if (!fd.Close()) throw DataError(Reason("close", errno));
        if (::rename(temp.c_str(), path.c_str()) != 0) throw DataError(Reason("rename", errno));
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    SyncFolder(folder.empty() ? std::string(".") : folder);
}

std::string KeepAside(const std::string& path) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
    const std::string base = fmt::format("{0}.broken-{1}.{2:03}Z", path, stamp, millis);
    std::string target = base;
    for (int n = 2; Exists(target); ++n) target = fmt::format("{0}-{1}", base, n);
    if (::rename(path.c_str(), target.c_str()) != 0) throw DataError(Reason("rename", errno));
    return target;
}

}  // namespace Game::data_file
