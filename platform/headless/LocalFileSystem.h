#pragma once
// LocalFileSystem: the file system port on this machine's folders (POSIX). Asset addresses are
// resolved inside their folder with links followed, and refused when they lead outside it.

#include "engine/core/FileSystem.h"

namespace platform {

class LocalFileSystem final : public engine::FileSystem {
public:
    engine::FileResult ReadAsset(const std::filesystem::path& root, std::string_view address) override;
    engine::FileResult ReadFile(const std::filesystem::path& path, size_t maxBytes) override;
    engine::FileResult WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) override;
    void RemoveStaleTemporaries(const std::filesystem::path& path) override;
    engine::FileType TypeOf(const std::filesystem::path& path) override;
    engine::FileResult MakeFolders(const std::filesystem::path& folder) override;
    engine::FileResult Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    engine::FileResult Remove(const std::filesystem::path& path) override;
};

}  // namespace platform
