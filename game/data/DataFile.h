#pragma once
// File steps of the save-data builder on top of the platform's file system. Each throws
// DataError with a short reason on failure.

#include "game/data/DataJson.h"

#include <string>

namespace engine {
class FileSystem;
}

namespace Game::data_file {

// Renames `path` to "<path>.broken-<UTC time>" (with "-2", "-3", ... when that name is taken)
// and returns the new path.
std::string KeepAside(engine::FileSystem& files, const std::string& path);

}  // namespace Game::data_file
