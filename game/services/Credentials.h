#pragma once
// Credentials: the ad service's SDK key and the attribution app token, read at start from the
// credentials file "credentials.json" (keys "maxSdkKey" and "adjustAppToken"), never from the
// asset catalogue. The development defaults file holds every key; a per-user file overrides the
// keys it holds: `$XDG_CONFIG_HOME/skillet-run/credentials.json` (default
// `~/.config/skillet-run/credentials.json`), or the file given with `--credentials FILE`.
// Error lines name the file and the key, never a value.

#include "game/services/Secret.h"

#include <cstddef>
#include <filesystem>
#include <optional>

namespace engine {
class FileSystem;
}

namespace Game {

struct Credentials {
    static constexpr const char* kFileName = "credentials.json";

    Secret maxSdkKey;
    Secret adjustAppToken;

    // Files larger than this are refused unread.
    static constexpr size_t kMaxFileBytes = size_t(64) << 10;

    // Reads through `files`. `defaults`: the development defaults file; `override`: the file of
    // `--credentials`, or none for the per-user file (which may be missing).
    static Credentials Load(engine::FileSystem& files, const std::filesystem::path& defaults,
                            const std::optional<std::filesystem::path>& override);
    // The per-user file's path; empty when neither XDG_CONFIG_HOME nor HOME gives a folder.
    static std::filesystem::path UserFile();
    // Applies the keys of one file; false after one error line when it cannot be used (then
    // nothing of it is applied). A missing file that `mayBeMissing` is not an error.
    static bool ApplyFile(engine::FileSystem& files, const std::filesystem::path& file, bool mayBeMissing,
                          Credentials& out);
};

}  // namespace Game
