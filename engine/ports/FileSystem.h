#pragma once
// FileSystem: the files the engine and the game read and write. Assets are read by address from
// a read-only catalogue (a folder on a desktop, a package on a phone); the writable data folder
// holds files the game replaces whole. Every call is thread-safe and never blocks on a special
// file (a named pipe is refused like any other file that is not a regular one). Failures give
// the step and the cause, e.g. "open: Permission denied".

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class FileType : uint8_t {
    Missing,  // nothing there
    Regular,
    Folder,
    Other,  // a link, a pipe, a device, ...
};

struct FileResult {
    bool ok = false;
    bool missing = false;        // failed because there is no such file
    std::string error;           // why it failed
    std::vector<uint8_t> bytes;  // what a read gave

    explicit operator bool() const { return ok; }
    static FileResult Success() {
        FileResult r;
        r.ok = true;
        return r;
    }
    static FileResult Failure(std::string error, bool missing = false) {
        FileResult r;
        r.missing = missing;
        r.error = std::move(error);
        return r;
    }
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The whole asset at `address` inside the read-only folder `root` (the catalogue or a folder
    // in it). Unsafe addresses (see AssetPath.h), missing files and anything but a regular file
    // are refused.
    virtual FileResult ReadAsset(const std::filesystem::path& root, std::string_view address) = 0;
    // What the asset at `address` inside `root` is, without reading it: Missing also for an
    // unsafe address or one that leads outside `root`.
    virtual FileType AssetType(const std::filesystem::path& root, std::string_view address) = 0;

    // The whole file at `path` outside the catalogue (the writable data folder, a settings file);
    // refused when it is not a regular file or larger than `maxBytes`.
    virtual FileResult ReadFile(const std::filesystem::path& path, size_t maxBytes) = 0;
    // Replaces the file at `path` with `bytes` so that it always holds the old content or the new
    // one, across a crash and beside other writers of the same file.
    virtual FileResult WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) = 0;
    // Removes what a killed writer of `path` left beside it, unless a writer holds the file now.
    virtual void RemoveStaleTemporaries(const std::filesystem::path& path) = 0;

    // What is at `path`; a link is not followed.
    virtual FileType TypeOf(const std::filesystem::path& path) = 0;
    // Creates `folder` with its missing parents; fails when something else is in the way.
    virtual FileResult MakeFolders(const std::filesystem::path& folder) = 0;
    // Renames `from` to `to`, replacing `to`.
    virtual FileResult Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Removes the file at `path`; a missing file is not an error.
    virtual FileResult Remove(const std::filesystem::path& path) = 0;
};

// Makes the folder of `path` when it is missing, then replaces the file with `text`
// (WriteAtomically); the first failure's reason is in the result.
FileResult WriteWholeFile(FileSystem& files, const std::filesystem::path& path, std::string_view text);

}  // namespace engine
