#pragma once
// Checks for relative paths that name a file inside a folder (asset addresses, read-only and
// writable data paths). A path is refused when it is empty, absolute, names a drive, holds a
// backslash, a control character or a ".." part, or leads outside the folder through a link.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The reason `relative` is not a safe relative path, or "" when it is. Text only, no file access.
std::string CheckRelativePath(std::string_view relative);

// `path` fit for a log line: control characters shown as \xNN.
std::string PrintablePath(std::string_view path);

// `folder` in normal form, without a trailing separator.
std::filesystem::path NormalFolder(const std::filesystem::path& folder);

// The absolute path of `relative` inside `root`, with links resolved, or nothing (and the reason
// in `error`) when the text is unsafe or the path leads outside `root`. The file need not exist.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root, std::string_view relative,
                                                   std::string& error);

}  // namespace engine
