#pragma once
// File operations of the save-data builder (POSIX). Each throws DataError with a short reason
// on failure; paths come from the builder, which builds them from fixed names.

#include "game/data/DataJson.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Game::data_file {

// The file is not there (the reason is in what()).
class MissingFile : public DataError {
public:
    using DataError::DataError;
};

// The whole content of `path`; MissingFile when there is no such file, DataError when it
// cannot be read or is larger than `maxBytes`.
std::vector<uint8_t> ReadAll(const std::string& path, size_t maxBytes);

// Replaces `path` with `bytes` so that the file on disk is always either the old content or the
// new one: writes "<path>.tmp" in the same folder, flushes it to disk, renames it over `path`
// and flushes the folder. The temporary file is removed when a step fails.
void WriteAtomically(const std::string& path, std::span<const uint8_t> bytes);

// Renames `path` to "<path>.broken-<UTC time>" (with "-2", "-3", ... when that name is taken)
// and returns the new path.
std::string KeepAside(const std::string& path);

}  // namespace Game::data_file
