/*
 * Decides from what stands at a path how output may be written there, and then writes it.
 * ClassifyOutput makes the choice for both entry points. WriteOutputFile hands replacement to
 * LocalFileSystem::WriteAtomically and writes devices itself, while OpenOutputStream opens the
 * target directly and leaves the descriptor to its caller. WriteAllBytes is also the write loop of
 * WriteAtomically, so the two sources depend on each other.
 */
#include "platform/headless/OutputFile.h"

#include "platform/headless/LocalFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// Opened for writing without blocking on a pipe; blocking again once open.
int OpenForWriting(const std::filesystem::path& path, int flags) {
    // O_NOCTTY keeps a terminal named as output from becoming the controlling terminal of the
    // process.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | flags, 0666);
    if (fd < 0) return -1;
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

}  // namespace

OutputTarget ClassifyOutput(const std::filesystem::path& path, std::string* why) {
    struct stat st {};
    // stat follows links, so a link to /dev/null is classified as the device. Other stat errors
    // also land here, and the later open or write reports the cause.
    if (::stat(path.c_str(), &st) != 0) return OutputTarget::Replace;  // nothing there (or a dangling link)
    if (S_ISREG(st.st_mode)) return OutputTarget::Replace;
    if (S_ISCHR(st.st_mode)) return OutputTarget::InPlace;
    if (why) *why = FileKindName(st.st_mode);
    return OutputTarget::Refused;
}

bool WriteAllBytes(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // Interrupted before anything was written, so the same range is tried again. A short
            // write just moves `done` forward.
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

engine::FileResult WriteOutputFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::string why;
    switch (ClassifyOutput(path, &why)) {
        case OutputTarget::Refused:
            return engine::FileResult::Failure(why);
        case OutputTarget::Replace: {
            LocalFileSystem files;
            return files.WriteAtomically(path, bytes);
        }
        case OutputTarget::InPlace:
            break;
    }
    // Without O_CREAT, a device that vanished since the check gives an error instead of a new
    // regular file.
    const int fd = OpenForWriting(path, 0);
    if (fd < 0) return engine::FileResult::Failure(ErrnoReason("open", errno));
    const bool written = WriteAllBytes(fd, bytes);
    // Kept before close can overwrite it. If both fail, the write error is the one reported, as
    // the earlier cause.
    const int err = errno;
    if (::close(fd) != 0 && written) return engine::FileResult::Failure(ErrnoReason("close", errno));
    if (!written) return engine::FileResult::Failure(ErrnoReason("write", err));
    return engine::FileResult::Success();
}

int OpenOutputStream(const std::filesystem::path& path, std::string* error) {
    std::string why;
    if (ClassifyOutput(path, &why) == OutputTarget::Refused) {
        if (error) *error = why;
        return -1;
    }
    // O_NONBLOCK also covers a pipe put in place since the check: with no reader it is refused.
    const int fd = OpenForWriting(path, O_CREAT | O_TRUNC);
    if (fd < 0 && error) *error = errno == ENXIO ? std::string("a named pipe") : ErrnoReason("open", errno);
    return fd;
}

}  // namespace platform
