/*
 * Gives the engine its file operations on POSIX folders: asset reads by address, size-limited
 * reads, atomic replacement, cleanup, and changes to folders and names. Asset reads resolve the
 * address first and then share the descriptor path of open, fstat and ReadRest. A read started
 * early waits in a mutex-guarded map until ReadAsset claims it. Writers meet at the folder lock
 * from LockFolder, which WriteAtomically, RemoveStaleTemporaries and WithWriteLock hold through an
 * Fd until they return. Failures travel as FileResult text, mostly built from errno, so the
 * helpers take care to leave errno intact.
 */
#include "platform/headless/LocalFileSystem.h"

#include "engine/assets/AssetPath.h"
#include "platform/headless/BackgroundLaunch.h"
#include "platform/headless/OutputFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform {
namespace {

using engine::FileResult;

// Closes a descriptor once, keeping errno of the failure being reported.
class Fd {
public:
    // Takes ownership of the descriptor. A negative one is accepted, so callers can wrap the
    // result of open directly and test get() afterwards.
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) {
            // A return statement builds its error text before this destructor runs, but a caller
            // further up may still read errno, which close can overwrite.
            const int saved = errno;
            ::close(m_fd);
            errno = saved;
        }
    }
    // A copy would close the same number twice, and by the second time it could belong to another
    // file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Closes now; false (errno set) when close reports an error.
    bool Close() {
        // The member is cleared before closing, so the destructor does not close again even when
        // close reports an error. Call it only while the descriptor is still held.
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
    // The caller sizes `out` first, and that size is the upper limit: bytes appended to the file
    // after it was measured are not read.
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0) {
            // A signal arrived before any byte was transferred, so the same read is simply
            // repeated.
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        done += size_t(n);
    }
    // With 100 bytes expected and the end met after 60, the vector shrinks to 60 and no zero
    // padding is passed on as content.
    out.resize(done);
    return true;
}

// A bare name such as "save.json" has an empty parent path, which open and opendir would reject,
// so it becomes ".".
std::string FolderOf(const std::filesystem::path& path) {
    const std::string folder = path.parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// The folder of `file`, opened and locked for writing; -1 with errno set when it cannot be.
// `wait` false gives up at once (EWOULDBLOCK) when another writer holds it.
int LockFolder(const std::filesystem::path& file, bool wait) {
    // A flock lock belongs to this open of the folder, not to the process, so two threads that
    // each come through here exclude one another. O_CLOEXEC keeps a launched program from
    // inheriting the descriptor and holding the lock on.
    const int fd = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    int rc;
    do {
        rc = ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Closing may change errno, and the caller needs the flock error to tell a busy folder
        // from a real failure.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    // The caller owns the descriptor, and closing it is what releases the lock. Every caller here
    // wraps it in an Fd for that reason.
    return fd;
}

// True for the temporary files of `name`: "<name>.tmp" (older writers) and "<name>.tmp-...".
bool IsTemporaryOf(std::string_view entry, std::string_view name) {
    const std::string prefix = std::string(name) + ".tmp";
    if (entry.substr(0, prefix.size()) != prefix) return false;
    // For "save", both "save.tmp" and "save.tmp-12-0" match while "save.tmpx" does not. The size
    // comparison comes first so that the index after it stays within the entry.
    return entry.size() == prefix.size() || entry[prefix.size()] == '-';
}

// Shared by all instances and threads of the process. It separates their temporary names, as the
// pid separates processes.
std::atomic<uint64_t> s_tempSerial{0};

#ifdef __EMSCRIPTEN__
// The page keeps the data folder in the browser's storage (platform/web/shell.html): a completed
// write asks it to store the folder.
EM_JS(void, StorageChanged, (), {
    if (Module.skilletStorageChanged) Module.skilletStorageChanged();
});
#else
void StorageChanged() {}
#endif

// The newline keeps root "a" with address "bc" apart from root "ab" with address "c". Paths are
// compared as spelled, so a prefetch is found only when ReadAsset gets the same root and address
// text.
std::string PrefetchKey(const std::filesystem::path& root, std::string_view address) {
    return root.string() + '\n' + std::string(address);
}

}  // namespace

std::string ErrnoReason(std::string_view step, int err) {
    return fmt::format("{0}: {1}", step, std::strerror(err));
}

const char* FileKindName(unsigned mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a link";
    return "not a regular file";
}

void LocalFileSystem::Prefetch(const std::filesystem::path& root, std::string_view address) {
    const std::lock_guard lock(m_prefetchMutex);
    // The entry is inserted empty and filled under the same lock, so ReadAsset cannot come upon it
    // half made.
    auto [it, added] = m_prefetched.try_emplace(PrefetchKey(root, address));
    if (!added) return;
    // The task owns copies of root and address because the caller's may be gone before it runs. It
    // calls a static function and so touches no member. Where it runs on a thread, an unclaimed
    // future waits for that thread when the map is destroyed.
    it->second =
        std::async(kBackgroundLaunch, [root, wanted = std::string(address)] { return ReadAssetNow(root, wanted); });
}

FileResult LocalFileSystem::ReadAsset(const std::filesystem::path& root, std::string_view address) {
    // The future is moved out under the mutex but waited for after the mutex is released, so a
    // slow read does not hold up other prefetches or reads.
    std::future<FileResult> prefetched;
    {
        const std::lock_guard lock(m_prefetchMutex);
        if (auto it = m_prefetched.find(PrefetchKey(root, address)); it != m_prefetched.end()) {
            prefetched = std::move(it->second);
            // Erasing the entry makes a prefetch good for one read and lets a later Prefetch of
            // the same asset start afresh.
            m_prefetched.erase(it);
        }
    }
    // A future that was never assigned is not valid, which here means that no prefetch was found.
    return prefetched.valid() ? prefetched.get() : ReadAssetNow(root, address);
}

FileResult LocalFileSystem::ReadAssetNow(const std::filesystem::path& root, std::string_view address) {
    std::string error;
    const auto path = engine::ResolveInside(root, address, error);
    if (!path) return FileResult::Failure(std::move(error));
    std::error_code ec;
    const auto status = std::filesystem::status(*path, ec);
    // The `true` marks the failure as a missing file, as the ENOENT tests do in the other methods.
    if (ec || !std::filesystem::exists(status)) return FileResult::Failure("no such file in " + root.string(), true);
    if (!std::filesystem::is_regular_file(status)) return FileResult::Failure("not a file: " + path->string());
    // Non-blocking: a pipe put in place after the check must not hold the reader.
    Fd fd(::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return FileResult::Failure("can't open " + path->string());
    // The path may name something else by now, so type and size are taken again from the open
    // descriptor, the one the bytes come from.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return FileResult::Failure("can't read " + path->string());
    if (!S_ISREG(st.st_mode)) return FileResult::Failure("not a file: " + path->string());
    FileResult result = FileResult::Success();
    result.bytes.resize(size_t(st.st_size));
    if (!ReadRest(fd.get(), result.bytes)) return FileResult::Failure("can't read " + path->string());
    return result;
}

engine::FileType LocalFileSystem::AssetType(const std::filesystem::path& root, std::string_view address) {
    std::string error;
    const auto path = engine::ResolveInside(root, address, error);
    // An address that cannot be resolved inside the root counts as missing here, and the reason in
    // `error` is dropped.
    if (!path) return engine::FileType::Missing;
    std::error_code ec;
    const auto status = std::filesystem::status(*path, ec);  // links inside the catalogue are followed
    if (ec || !std::filesystem::exists(status)) return engine::FileType::Missing;
    if (std::filesystem::is_regular_file(status)) return engine::FileType::Regular;
    if (std::filesystem::is_directory(status)) return engine::FileType::Folder;
    return engine::FileType::Other;
}

FileResult LocalFileSystem::ReadFile(const std::filesystem::path& path, size_t maxBytes) {
    // Non-blocking: opening a pipe with no writer must not hold the reader; the type is checked
    // on the open file, so nothing can be swapped in between.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return FileResult::Failure(ErrnoReason("open", errno), errno == ENOENT);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return FileResult::Failure(ErrnoReason("stat", errno));
    if (!S_ISREG(st.st_mode))
        return FileResult::Failure(fmt::format("{0}, not a regular file", FileKindName(st.st_mode)));
    // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
    // exactly maxBytes is accepted.
    if (uint64_t(st.st_size) > maxBytes) return FileResult::Failure(fmt::format("larger than {0} bytes", maxBytes));
    FileResult result = FileResult::Success();
    result.bytes.resize(size_t(st.st_size));
    if (!ReadRest(fd.get(), result.bytes)) return FileResult::Failure(ErrnoReason("read", errno));
    return result;
}

FileResult LocalFileSystem::WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    // Taken before the temporary file exists and held to the end, so RemoveStaleTemporaries cannot
    // delete the file while it is being written.
    Fd folder(LockFolder(path, true));
    if (folder.get() < 0) return FileResult::Failure(ErrnoReason("lock folder", errno), errno == ENOENT);

    // A name of this write alone: O_EXCL refuses one a killed writer left (a reused pid).
    std::string temp;
    int tempFd = -1;
    // Only a name already in use is worth another try, and each try draws a new serial:
    // "save.json.tmp-4120-0", then "save.json.tmp-4120-1". Any other error ends the loop at once.
    for (int attempt = 0; attempt < 100 && tempFd < 0; ++attempt) {
        temp = fmt::format("{0}.tmp-{1}-{2}", path.string(), ::getpid(), s_tempSerial.fetch_add(1));
        tempFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (tempFd < 0 && errno != EEXIST) break;
    }
    if (tempFd < 0) return FileResult::Failure(ErrnoReason("create " + path.filename().string() + ".tmp", errno));

    std::string error;
    {
        Fd fd(tempFd);
        // Each step runs only if the one before it succeeded, so the rename is reached with the
        // content written, flushed and closed. Until then the old file at `path` is untouched.
        if (!WriteAllBytes(fd.get(), bytes)) {
            error = ErrnoReason("write", errno);
        } else if (::fsync(fd.get()) != 0) {
            error = ErrnoReason("sync", errno);
        } else if (!fd.Close()) {
            error = ErrnoReason("close", errno);
        } else if (::rename(temp.c_str(), path.c_str()) != 0) {
            error = ErrnoReason("rename", errno);
        }
    }
    // The Fd scope has ended, so the descriptor is closed. The reason was put into words before
    // unlink could change errno.
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return FileResult::Failure(std::move(error));
    }
    // The rename changed the folder, not the file, so the folder needs its own flush for the new
    // name to last through a power loss. On failure here the new content already stands at `path`.
    if (::fsync(folder.get()) != 0) return FileResult::Failure(ErrnoReason("sync folder", errno));
    StorageChanged();
    return FileResult::Success();
}

void LocalFileSystem::RemoveStaleTemporaries(const std::filesystem::path& path) {
    // Only while no writer holds the folder: a temporary file then belongs to no running write.
    Fd folder(LockFolder(path, false));
    // Cleanup is optional: a busy or absent folder is left for a later call, with nothing
    // reported.
    if (folder.get() < 0) return;
    DIR* dir = ::opendir(FolderOf(path).c_str());
    if (!dir) return;
    const std::string name = path.filename().string();
    // Names are gathered first and deleted after closedir, so the listing does not change while it
    // is being walked.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir))
        if (IsTemporaryOf(entry->d_name, name)) stale.emplace_back(entry->d_name);
    ::closedir(dir);
    // For a bare file name the parent path is empty and the entry stays relative to the current
    // folder, the same one FolderOf opened as ".".
    for (const std::string& entry : stale) ::unlink((path.parent_path() / entry).c_str());
}

bool LocalFileSystem::WithWriteLock(const std::filesystem::path& file, const std::function<void()>& fn) {
    // `fn` must not call WriteAtomically or WithWriteLock for a file in the same folder: the
    // second lock would wait for the one held here. Rename and Remove take no lock and can be used
    // inside.
    Fd folder(LockFolder(file, true));
    if (folder.get() < 0) return false;
    fn();
    return true;
}

engine::FileType LocalFileSystem::TypeOf(const std::filesystem::path& path) {
    struct stat st {};
    // lstat does not follow links, so a link is reported as Other whatever it points to, unlike in
    // AssetType.
    if (::lstat(path.c_str(), &st) != 0) return engine::FileType::Missing;
    if (S_ISREG(st.st_mode)) return engine::FileType::Regular;
    if (S_ISDIR(st.st_mode)) return engine::FileType::Folder;
    return engine::FileType::Other;
}

FileResult LocalFileSystem::MakeFolders(const std::filesystem::path& folder) {
    // Dots are resolved in the text alone, so for "a/x/../b" the folders made are "a" and "a/b",
    // and "x" is not created.
    const std::filesystem::path target = folder.lexically_normal();
    std::filesystem::path prefix;
    for (const auto& part : target) {
        if (part.empty()) continue;  // a trailing separator
        prefix /= part;
        struct stat st {};
        if (::stat(prefix.c_str(), &st) != 0) {
            if (errno != ENOENT) return FileResult::Failure(ErrnoReason("stat " + prefix.string(), errno));
            // A folder just made needs no type check. With EEXIST somebody else created the name
            // after the stat above, so it is looked at again to fill `st` for the check below.
            if (::mkdir(prefix.c_str(), 0777) == 0) continue;
            if (errno != EEXIST) return FileResult::Failure(ErrnoReason("mkdir", errno));
            if (::stat(prefix.c_str(), &st) != 0)
                return FileResult::Failure(ErrnoReason("stat " + prefix.string(), errno));
        }
        if (!S_ISDIR(st.st_mode)) {
            if (prefix == target) return FileResult::Failure("a file is in the way");
            return FileResult::Failure(prefix.string() + " is not a folder");
        }
    }
    return FileResult::Success();
}

FileResult LocalFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Unlike WriteAtomically this neither locks nor flushes the folder. ENOENT is flagged as
    // missing, and it can stem from the source or from the folder of `to`.
    if (::rename(from.c_str(), to.c_str()) != 0)
        return FileResult::Failure(ErrnoReason("rename", errno), errno == ENOENT);
    StorageChanged();
    return FileResult::Success();
}

FileResult LocalFileSystem::Remove(const std::filesystem::path& path) {
    // A file that is already gone counts as removed, so calling this twice succeeds both times.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return FileResult::Failure(ErrnoReason("remove", errno));
    StorageChanged();
    return FileResult::Success();
}

}  // namespace platform
