#pragma once
// OutputFile: files a tester names on the command line (a state dump, a recorded input, a
// screenshot, the log). Nothing or a regular file at the path is replaced whole (written
// beside it and renamed over it); a character device such as /dev/null or a terminal is
// written in place; anything else (a folder, a named pipe, a socket) is refused, so a pipe
// never holds the run and no device node is replaced by a file.

#include "engine/ports/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace platform {

enum class OutputTarget : uint8_t { Replace, InPlace, Refused };

// What writing `path` would do; for Refused, *why says what stands there ("a named pipe").
OutputTarget ClassifyOutput(const std::filesystem::path& path, std::string* why);

// Writes `bytes` to `path` as above. Failures give the step and the cause ("write: No space
// left on device").
engine::FileResult WriteOutputFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Opens `path` for a stream of writes (a replaced regular file is truncated in place); -1 with
// the reason in *error when it is refused or cannot be opened. Never blocks on a named pipe.
int OpenOutputStream(const std::filesystem::path& path, std::string* error);

// Writes all of `bytes` to `fd`; false with errno set on failure.
bool WriteAllBytes(int fd, std::span<const uint8_t> bytes);

}  // namespace platform
