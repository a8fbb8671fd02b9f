#include "platform/headless/LocalFileSystem.h"

#include "engine/assets/AssetPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

namespace platform {
namespace {

using engine::FileResult;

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

// Reads the rest of `fd` into `out`; false with errno set on failure. A file that shrinks
// while it is read keeps what was there.
bool ReadRest(int fd, std::vector<uint8_t>& out) {
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        done += size_t(n);
    }
    out.resize(done);
    return true;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

std::string FolderOf(const std::filesystem::path& path) {
    const std::string folder = path.parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

}  // namespace

FileResult LocalFileSystem::ReadAsset(const std::filesystem::path& root, std::string_view address) {
    std::string error;
    const auto path = engine::ResolveInside(root, address, error);
    if (!path) return FileResult::Failure(std::move(error));
    std::error_code ec;
    const auto status = std::filesystem::status(*path, ec);
    if (ec || !std::filesystem::exists(status)) return FileResult::Failure("no such file in " + root.string(), true);
    if (!std::filesystem::is_regular_file(status)) return FileResult::Failure("not a file: " + path->string());
    // Non-blocking: a pipe put in place after the check must not hold the reader.
    Fd fd(::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return FileResult::Failure("can't open " + path->string());
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return FileResult::Failure("can't read " + path->string());
    if (!S_ISREG(st.st_mode)) return FileResult::Failure("not a file: " + path->string());
    FileResult result = FileResult::Success();
    result.bytes.resize(size_t(st.st_size));
    if (!ReadRest(fd.get(), result.bytes)) return FileResult::Failure("can't read " + path->string());
    return result;
}

FileResult LocalFileSystem::ReadFile(const std::filesystem::path& path, size_t maxBytes) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return FileResult::Failure(Reason("open", errno), errno == ENOENT);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return FileResult::Failure(Reason("stat", errno));
    if (!S_ISREG(st.st_mode)) return FileResult::Failure("not a regular file");
    if (uint64_t(st.st_size) > maxBytes) return FileResult::Failure(fmt::format("larger than {0} bytes", maxBytes));
    FileResult result = FileResult::Success();
    result.bytes.resize(size_t(st.st_size));
    if (!ReadRest(fd.get(), result.bytes)) return FileResult::Failure(Reason("read", errno));
    return result;
}

FileResult LocalFileSystem::WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    const std::string temp = path.string() + ".tmp";
    std::string error;
    {
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (fd.get() < 0) {
            error = Reason("create " + std::filesystem::path(temp).filename().string(), errno);
        } else if (!WriteAll(fd.get(), bytes)) {
            error = Reason("write", errno);
        } else if (::fsync(fd.get()) != 0) {
            error = Reason("sync", errno);
        } else if (!fd.Close()) {
            error = Reason("close", errno);
        } else if (::rename(temp.c_str(), path.c_str()) != 0) {
            error = Reason("rename", errno);
        }
    }
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return FileResult::Failure(std::move(error));
    }
    Fd dir(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return FileResult::Failure(Reason("open folder", errno));
    if (::fsync(dir.get()) != 0) return FileResult::Failure(Reason("sync folder", errno));
    return FileResult::Success();
}

void LocalFileSystem::RemoveStaleTemporaries(const std::filesystem::path&) {}

engine::FileType LocalFileSystem::TypeOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return engine::FileType::Missing;
    if (S_ISREG(st.st_mode)) return engine::FileType::Regular;
    if (S_ISDIR(st.st_mode)) return engine::FileType::Folder;
    return engine::FileType::Other;
}

FileResult LocalFileSystem::MakeFolders(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return FileResult::Failure(ec.message());
    if (!std::filesystem::is_directory(folder, ec)) return FileResult::Failure("it is not a folder");
    return FileResult::Success();
}

FileResult LocalFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return FileResult::Failure(Reason("rename", errno), errno == ENOENT);
    return FileResult::Success();
}

FileResult LocalFileSystem::Remove(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return FileResult::Failure(Reason("remove", errno));
    return FileResult::Success();
}

}  // namespace platform
