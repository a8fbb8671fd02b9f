#pragma once
// LocalFileSystem: the file system port on this machine's folders (POSIX). Asset addresses are
// resolved inside their folder with links followed, and refused when they lead outside it.
//
// Whole-file writes: a write takes an advisory lock (flock) on the file's folder, writes a
// temporary file of a name no other writer uses ("<file>.tmp-<pid>-<n>") in that folder, flushes
// it, renames it over the file and flushes the folder. Writers of one folder, in this process
// or another, take turns; a reader always sees one whole version. A killed writer leaves its
// temporary file behind: RemoveStaleTemporaries clears them while no writer holds the lock.
//
// Prefetch reads an asset on a thread of its own (on the web, which has none, when it is asked
// for), for a caller that knows it will soon need a large one; the next ReadAsset of it takes
// those bytes (waiting for the read if it still runs), and the one after reads the file again.
//
// On the web a completed write, rename or removal asks the page to store the data folder in the
// browser's storage.

#include "engine/ports/FileSystem.h"

#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// What stands at a path whose mode `mode` (st_mode) is not a regular file, in words: "a folder",
// "a named pipe", "a character device", ...
const char* FileKindName(unsigned mode);

// A failed step and its errno in words: "<step>: <strerror(err)>".
std::string ErrnoReason(std::string_view step, int err);

class LocalFileSystem final : public engine::FileSystem {
public:
    engine::FileResult ReadAsset(const std::filesystem::path& root, std::string_view address) override;
    engine::FileType AssetType(const std::filesystem::path& root, std::string_view address) override;
    engine::FileResult ReadFile(const std::filesystem::path& path, size_t maxBytes) override;
    engine::FileResult WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) override;
    void RemoveStaleTemporaries(const std::filesystem::path& path) override;
    engine::FileType TypeOf(const std::filesystem::path& path) override;
    engine::FileResult MakeFolders(const std::filesystem::path& folder) override;
    engine::FileResult Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    engine::FileResult Remove(const std::filesystem::path& path) override;

    // Runs `fn` while holding the lock that writers of `file` take; false (without running it)
    // when the file's folder cannot be locked.
    bool WithWriteLock(const std::filesystem::path& file, const std::function<void()>& fn);

    // Starts reading the asset now (see above); nothing when a read of it is already waiting.
    void Prefetch(const std::filesystem::path& root, std::string_view address);

private:
    static engine::FileResult ReadAssetNow(const std::filesystem::path& root, std::string_view address);

    std::mutex m_prefetchMutex;
    std::unordered_map<std::string, std::future<engine::FileResult>> m_prefetched;  // by root and address
};

}  // namespace platform
